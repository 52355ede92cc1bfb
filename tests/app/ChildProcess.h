#pragma once
// The slurp binary run as a child process in a folder of its own (data folder, stdout and
// stderr in files), for tests of how the process starts and ends.
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

namespace Slurp::Test {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

inline std::string ReadAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class Child {
public:
    // Runs slurp with `args`, then "--data-dir <folder>/data" unless `dataDir` is given;
    // `unset` names environment variables the child goes without (SDL_VIDEODRIVER among them:
    // no display at all).
    Child(const fs::path& folder, std::vector<std::string> args, bool window, const std::string* dataDir = nullptr,
          const std::vector<std::string>& unset = {})
        : _folder(folder) {
        fs::create_directories(folder / "data");
        args.insert(args.begin(), SLURP_BINARY);
        args.push_back("--data-dir");
        args.push_back(dataDir ? *dataDir : (folder / "data").string());
        _pid = fork();
        if (_pid != 0) return;
        // Child: offscreen video, no sound card; GL drivers leak a little at exit.
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        setenv("ALSOFT_DRIVERS", "null", 1);
        if (window) setenv("ASAN_OPTIONS", "detect_leaks=0", 1);
        for (const std::string& name : unset) unsetenv(name.c_str());
        if (!std::freopen((folder / "out.txt").c_str(), "w", stdout) || !std::freopen((folder / "err.txt").c_str(), "w", stderr))
            _exit(126);
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(127);
    }
    pid_t Pid() const { return _pid; }
    std::string Out() const { return ReadAll(_folder / "out.txt"); }
    std::string Err() const { return ReadAll(_folder / "err.txt"); }
    fs::path Data() const { return _folder / "data"; }

    // Waits until stdout holds `lines` attempt lines (JSON objects); false on timeout.
    bool WaitForAttempts(int lines, double seconds) const {
        auto end = Clock::now() + std::chrono::duration<double>(seconds);
        while (Clock::now() < end) {
            if (Attempts().size() >= static_cast<size_t>(lines)) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return false;
    }
    std::vector<nlohmann::json> Attempts() const {
        std::vector<nlohmann::json> out;
        std::istringstream in(Out());
        for (std::string line; std::getline(in, line);)
            if (!line.empty() && line[0] == '{') out.push_back(nlohmann::json::parse(line, nullptr, false));
        return out;
    }
    // The exit status (128 + signal when killed); -1 after `seconds` without an exit (the
    // child is then killed).
    int Wait(double seconds) {
        auto end = Clock::now() + std::chrono::duration<double>(seconds);
        int status = 0;
        while (Clock::now() < end) {
            if (waitpid(_pid, &status, WNOHANG) == _pid) return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        kill(_pid, SIGKILL);
        waitpid(_pid, &status, 0);
        return -1;
    }

private:
    fs::path _folder;
    pid_t _pid = -1;
};

}  // namespace Slurp::Test
