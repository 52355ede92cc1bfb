// The autoplay bot plays content levels 1 to 20 headless with fixed 60 Hz frames, one attempt
// each: after a lost attempt the next level is saved (as the debug panel's level switch does)
// before the bot presses retry. The whole run is measured:
//   build/screens/bench/bench_bot [--attempts-max N] [--seed S]
// Prints simulated frames per second, ms per frame (p50, p99, max, over every frame of the run:
// menus, play, end screens and scene reloads) and the peak resident memory of the process.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <string>
#include <vector>

#include "app/bot/AutoplayBot.h"
#include "core/scenes/GameBoot.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace {

long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    std::nth_element(v.begin(), v.begin() + static_cast<long>(i), v.end());
    return v[i];
}

}  // namespace

int main(int argc, char** argv) {
    int attemptsMax = 20;
    uint32_t seed = 7;
    for (int i = 1; i + 1 < argc; i += 2) {
        if (!std::strcmp(argv[i], "--attempts-max")) attemptsMax = std::atoi(argv[i + 1]);
        else if (!std::strcmp(argv[i], "--seed")) seed = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
    }
    auto dataDir = std::filesystem::temp_directory_path() / ("slurp-bench-bot-" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir);
    Engine::RuntimeSettings settings;
    settings.headless = true;
    settings.seed = seed;
    settings.dataPath = dataDir.string();
#ifdef SLURP_ASSETS_DIR
    settings.assetsPath = SLURP_ASSETS_DIR;
#endif
    int warnings = 0;
    std::vector<double> frameMs;
    int completedLevels = 0, attempts = 0, lastLevel = 0;
    double totalSeconds = 0;
    {
        Engine::Runtime rt(settings);
        Engine::Log::SetConsoleEnabled(false);
        int sink = Engine::Log::AddSink([&](Engine::LogLevel level, std::string_view) { warnings += level != Engine::LogLevel::Info; });
        CoreTemplate::Scripts::Core::GameBoot::Boot(rt);
        Slurp::App::AutoplayBot bot(attemptsMax);
        bot.onAttempt = [&](const Slurp::App::AttemptResult& r) {
            ++attempts;
            completedLevels += r.completed;
            lastLevel = r.level;
            if (!r.completed) Slurp::App::ApplyStartLevel(r.level + 1);
            std::printf("%s\n", r.ToJson().c_str());
        };
        frameMs.reserve(1 << 20);
        auto runStart = std::chrono::steady_clock::now();
        // Until level 20 has been played.
        while (!bot.Done() && lastLevel < 20) {
            bot.Tick();
            auto t0 = std::chrono::steady_clock::now();
            rt.Step(1.0f / 60.0f);
            frameMs.push_back(std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
            if (frameMs.size() > 60u * 60 * 60 * 3) break;  // three hours of game time: stuck
        }
        totalSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - runStart).count();
        Engine::Log::RemoveSink(sink);
    }
    std::filesystem::remove_all(dataDir);
    double sum = 0;
    for (double ms : frameMs) sum += ms;
    std::printf("levels completed: %d of %d attempts, %zu frames (%.1f min of game time), %d warnings/errors logged\n",
                completedLevels, attempts, frameMs.size(), static_cast<double>(frameMs.size()) / 3600.0, warnings);
    std::printf("simulated frames per second: %.0f (wall %.1f s)\n", static_cast<double>(frameMs.size()) / totalSeconds, totalSeconds);
    std::printf("ms per frame: mean %.3f  p50 %.3f  p99 %.3f  max %.3f   (goals: p50 < 1, p99 < 4)\n",
                frameMs.empty() ? 0 : sum / static_cast<double>(frameMs.size()), Percentile(frameMs, 0.5),
                Percentile(frameMs, 0.99), frameMs.empty() ? 0 : *std::max_element(frameMs.begin(), frameMs.end()));
    std::printf("peak memory: %.1f MB   (goal < 200 MB)\n", static_cast<double>(PeakResidentKb()) / 1024.0);
    return completedLevels > 0 ? 0 : 1;
}
