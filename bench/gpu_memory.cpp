// The game's own GPU memory, as the renderer counts it (pictures, render targets, buffers):
// the whole game windowed at a phone's 1080x1920 (SDL's offscreen driver with software GL
// unless SDL_VIDEODRIVER says otherwise), the bot playing from level 1 for ten seconds of game
// time, at the default quality (2x multisampling, 1024 shadow map) and at the highest.
//
//   bench_gpu_memory [--size WxH] [--frames N]
//
// Goal: at most 60 MB at 1080x1920 at the default quality while a level is played. "At most"
// also counts the boot's first frames, drawn at the engine's quality 3 before the game
// applies the stored one.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Runners.h"
#include "engine/core/Log.h"

namespace {

// Runs the game in a child process; returns the renderer's peak memory line, or "".
std::string RunChild(const std::vector<std::string>& extra, const std::string& dataDir) {
    int fds[2];
    if (pipe(fds) != 0) return "";
    pid_t pid = fork();
    if (pid < 0) return "";
    if (pid == 0) {
        close(fds[0]);
        std::vector<std::string> args = {"slurp", "--autoplay", "--data-dir", dataDir};
        args.insert(args.end(), extra.begin(), extra.end());
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        Slurp::App::AppOptions options = Slurp::App::ParseOptions(static_cast<int>(args.size()), argv.data());
        if (!options.errors.empty()) _exit(3);
        Engine::Log::SetConsoleEnabled(false);
        Engine::Log::AddSink([fd = fds[1]](Engine::LogLevel, std::string_view line) {
            if (line.find("GPU memory") == std::string_view::npos) return;
            std::string text(line);
            text += '\n';
            ssize_t w = write(fd, text.data(), text.size());
            (void)w;
        });
        _exit(Slurp::App::RunWindowed(options));
    }
    close(fds[1]);
    std::string out;
    char buf[512];
    for (ssize_t n; (n = read(fds[0], buf, sizeof buf)) > 0;) out.append(buf, static_cast<size_t>(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 ? out : "";
}

// Megabytes held at the end of the run (a level in play) in the renderer's line.
double EndMb(const std::string& line) {
    size_t at = line.find("at the end ");
    return at == std::string::npos ? -1 : std::atof(line.c_str() + at + 11);
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
#ifdef SLURP_ASSETS_DIR
    setenv("SLURP_ASSETS", SLURP_ASSETS_DIR, 0);
#endif
    std::string size = "1080x1920", frames = "600";
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--size")) size = argv[++i];
        else if (!std::strcmp(argv[i], "--frames")) frames = argv[++i];
    }
    bool ok = true;
    for (int quality : {-1, 3}) {
        auto dir = std::filesystem::temp_directory_path() / ("slurp-bench-gpu-" + std::to_string(getpid()));
        std::filesystem::remove_all(dir);
        if (quality >= 0) {
            // The quality the settings keep, as the first-launch test would have stored it.
            std::filesystem::create_directories(dir);
            std::ofstream prefs(dir / "prefs.json");
            prefs << R"({"format": "slurp-prefs", "version": 1, "entries": {"Quality": {"type": "int", "value": )" << quality
                  << R"(}, "QualityTestDone": {"type": "int", "value": 1}}})";
        }
        // A screenshot run opens its hidden window at exactly the size asked (a visible one
        // shrinks to fit the desktop); it keeps a single-sampled copy of the scene as a window
        // keeps its copy of the frame, so the figures are the window's.
        std::string line = RunChild({"--size", size, "--frames", frames, "--screenshot", (dir / "shot.png").string()}, dir.string());
        std::filesystem::remove_all(dir);
        double mb = EndMb(line);
        while (!line.empty() && line.back() == '\n') line.pop_back();
        if (quality < 0) {
            bool good = mb >= 0 && mb <= 60;
            ok = ok && good;
            std::printf("gpu memory at %s, default quality: %s (goal <= 60 MB) %s\n", size.c_str(),
                        line.empty() ? "the game did not run" : line.c_str(), good ? "ok" : "MISSED");
        } else {
            std::printf("gpu memory at %s, quality %d: %s\n", size.c_str(), quality, line.empty() ? "the game did not run" : line.c_str());
        }
    }
    return ok ? 0 : 1;
}
