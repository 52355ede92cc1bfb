// Idle screens in a window: the whole game, windowed (SDL's offscreen driver with software GL
// unless SDL_VIDEODRIVER says otherwise), left alone on a screen in a child process. The
// process's CPU (every thread, the GL driver's included) is read from /proc at fixed times:
// from 5 to 8 s, the screen just left alone (only what moves is drawn again), and from 12 to
// 22 s, the screen idle (nobody has touched it for 8 s: a few frames a second). The idle share
// is split into the game's own thread, the GL driver's threads (llvmpipe's, with software GL)
// and the rest (the sound mixer's, mostly). Each screen runs several times; the figures are
// the run with the median idle share (a loaded machine moves single runs by a point or more).
//
//   bench_idle [--size WxH] [--runs N]     default 540x960, 3 runs
//
// Goal: under 5 % of one core once idle, on the main screen and in the pause.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "app/AppOptions.h"
#include "app/Runners.h"
#include "engine/core/Log.h"

namespace {

// CPU seconds of a whole process, every thread included.
double ProcessCpuSeconds(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string text((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    size_t close = text.rfind(')');
    if (close == std::string::npos) return -1;
    std::istringstream rest(text.substr(close + 2));
    std::string field;
    double utime = 0, stime = 0;
    for (int i = 3; i <= 15 && rest >> field; ++i) {
        if (i == 14) utime = std::atof(field.c_str());
        if (i == 15) stime = std::atof(field.c_str());
    }
    return (utime + stime) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

// CPU seconds of the game's own thread and of the GL driver's worker threads, from the
// scheduler's nanosecond counts (a thread's /proc stat counts 10 ms ticks, too coarse for
// fifteen driver threads over 10 s).
struct ThreadCpu {
    double game = 0, driver = 0;
};

ThreadCpu ThreadCpuSeconds(pid_t pid) {
    ThreadCpu t;
    const std::filesystem::path tasks = "/proc/" + std::to_string(pid) + "/task";
    std::error_code ec;
    for (const auto& task : std::filesystem::directory_iterator(tasks, ec)) {
        std::ifstream comm(task.path() / "comm"), schedstat(task.path() / "schedstat");
        std::string name;
        std::getline(comm, name);
        double nanoseconds = 0;
        schedstat >> nanoseconds;
        const double seconds = nanoseconds * 1e-9;
        if (task.path().filename() == std::to_string(pid)) t.game += seconds;
        else if (name.rfind("llvmpipe", 0) == 0) t.driver += seconds;
    }
    return t;
}

struct Share {
    double active = -1, idle = -1;  // % of one core
    double game = 0, driver = 0;    // the idle share's game thread and GL driver threads
    double Others() const { return idle - game - driver; }
};

Share Measure(std::vector<std::string> args, const std::string& dataDir) {
    args.insert(args.begin(), "slurp");
    args.insert(args.end(), {"--data-dir", dataDir});
    pid_t pid = fork();
    if (pid < 0) return {};
    if (pid == 0) {
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        Slurp::App::AppOptions options = Slurp::App::ParseOptions(static_cast<int>(args.size()), argv.data());
        if (!options.errors.empty()) _exit(3);
        Engine::Log::SetConsoleEnabled(false);
        _exit(Slurp::App::RunWindowed(options));
    }
    using Clock = std::chrono::steady_clock;
    auto start = Clock::now();
    auto cpuAt = [&](double seconds, double& wallOut) {
        std::this_thread::sleep_until(start + std::chrono::duration<double>(seconds));
        wallOut = std::chrono::duration<double>(Clock::now() - start).count();
        return ProcessCpuSeconds(pid);
    };
    double w0, w1, w2, w3;
    double c0 = cpuAt(5, w0), c1 = cpuAt(8, w1), c2 = cpuAt(12, w2);
    const ThreadCpu t2 = ThreadCpuSeconds(pid);
    double c3 = cpuAt(22, w3);
    const ThreadCpu t3 = ThreadCpuSeconds(pid);
    kill(pid, SIGTERM);
    int status = 0;
    waitpid(pid, &status, 0);
    Share s;
    if (c0 < 0 || c3 < 0) return s;
    s.active = 100.0 * (c1 - c0) / (w1 - w0);
    s.idle = 100.0 * (c3 - c2) / (w3 - w2);
    s.game = 100.0 * (t3.game - t2.game) / (w3 - w2);
    s.driver = 100.0 * (t3.driver - t2.driver) / (w3 - w2);
    return s;
}

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
#ifdef SLURP_ASSETS_DIR
    setenv("SLURP_ASSETS", SLURP_ASSETS_DIR, 0);
#endif
    std::string size = "540x960";
    int runs = 3;
    for (int i = 1; i + 1 < argc; ++i) {
        if (!std::strcmp(argv[i], "--size")) size = argv[++i];
        else if (!std::strcmp(argv[i], "--runs")) runs = std::max(1, std::atoi(argv[++i]));
    }
    struct Screen {
        const char* name;
        std::vector<std::string> args;
    };
    const std::vector<Screen> screens = {
        {"main screen", {}},
        {"pause", {"--demo", "screens", "pause"}},
    };
    std::printf("idle screens in a %s window (SDL_VIDEODRIVER=%s, ALSOFT_DRIVERS=%s), %% of one core, median of %d runs:\n",
                size.c_str(), std::getenv("SDL_VIDEODRIVER"), std::getenv("ALSOFT_DRIVERS"), runs);
    bool all = true;
    for (const Screen& s : screens) {
        std::vector<std::string> args = s.args;
        args.insert(args.end(), {"--size", size});
        std::vector<Share> shares;
        for (int r = 0; r < runs; ++r) {
            auto dir = std::filesystem::temp_directory_path() / ("slurp-bench-idle-" + std::to_string(getpid()));
            std::filesystem::remove_all(dir);
            shares.push_back(Measure(args, dir.string()));
            std::filesystem::remove_all(dir);
        }
        std::sort(shares.begin(), shares.end(), [](const Share& a, const Share& b) { return a.idle < b.idle; });
        const Share share = shares[shares.size() / 2];
        if (shares.front().idle < 0) {
            std::printf("  %-12s the game did not run (no display?) MISSED\n", s.name);
            all = false;
            continue;
        }
        bool ok = share.idle < 5.0;
        all = all && ok;
        std::printf("  %-12s just left alone %.1f %%, idle %.1f %% (goal < 5 %%) %s\n", s.name, share.active, share.idle,
                    ok ? "ok" : "MISSED");
        std::printf("  %-12s idle: game thread %.2f %%, GL driver threads %.2f %%, other threads %.2f %%; idle runs", "",
                    share.game, share.driver, share.Others());
        for (const Share& r : shares) std::printf(" %.1f", r.idle);
        std::printf("\n");
    }
    return all ? 0 : 1;
}
