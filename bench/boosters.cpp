// What boosters cost per frame: the autoplay bot plays content levels 1 to 20 headless (fixed
// 60 Hz frames, one attempt each, a lost level moves on to the next) twice from a fresh save,
// once with `--boosters off` (only the free offers the countdown waits for) and once with
// `--boosters all` (uses from stock and buys with coins), and compares the play frames:
//   build/dev/bench/bench_boosters [--seed S]
// Prints each run's attempts, its boosters used, and ms per play frame (p50, p99, max), then
// the ratio of the two (goal: `all` no slower than `off` by more than 10 % at p50 and p99).
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/bot/AutoplayBot.h"
#include "core/scenes/GameBoot.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "levels/LevelSpawner.h"

namespace {

using Clock = std::chrono::steady_clock;

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    std::nth_element(v.begin(), v.begin() + static_cast<long>(i), v.end());
    return v[i];
}

struct Run {
    std::vector<double> playMs;  // frames while a level is being played
    std::array<int, 4> used{};
    int attempts = 0, completed = 0;
};

// One pass over levels 1 to 20 in a fresh engine and data folder.
Run Play(Slurp::App::BoosterPolicy policy, uint32_t seed) {
    auto dataDir = std::filesystem::temp_directory_path() /
                   ("slurp-bench-boosters-" + std::to_string(getpid()) + "-" + std::to_string(static_cast<int>(policy)));
    std::filesystem::remove_all(dataDir);
    Engine::RuntimeSettings settings;
    settings.headless = true;
    settings.seed = seed;
    settings.dataPath = dataDir.string();
#ifdef SLURP_ASSETS_DIR
    settings.assetsPath = SLURP_ASSETS_DIR;
#endif
    Run run;
    {
        Engine::Runtime rt(settings);
        Engine::Log::SetConsoleEnabled(false);
        Scripts::Core::GameBoot::Boot(rt);
        Slurp::App::AutoplayBot bot(40, 1.0f, 0, policy);
        int lastLevel = 0;
        bot.onAttempt = [&](const Slurp::App::AttemptResult& r) {
            ++run.attempts;
            run.completed += r.completed;
            for (int i = 0; i < 4; ++i) run.used[i] += r.boostersUsed[i];
            lastLevel = r.level;
            if (!r.completed) Slurp::App::ApplyStartLevel(r.level + 1);
        };
        run.playMs.reserve(1 << 18);
        size_t frames = 0;
        while (!bot.Done() && lastLevel < 20 && ++frames < 60u * 60 * 60 * 2) {
            bot.Tick();
            auto* spawner = Engine::FindObjectOfType<Gameplay::LevelSpawner>(false);
            const bool playing = spawner && spawner->GameStarted() && !spawner->LevelFinished();
            auto t0 = Clock::now();
            rt.Step(1.0f / 60.0f);
            if (playing) run.playMs.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
        }
    }
    std::filesystem::remove_all(dataDir);
    return run;
}

void Report(const char* name, const Run& r) {
    std::printf("%-4s  %d attempts, %d completed; boosters used: Enlarge %d, Magnet %d, Compass %d, Freeze %d\n", name,
                r.attempts, r.completed, r.used[0], r.used[1], r.used[2], r.used[3]);
    std::printf("      play frames %zu: p50 %.3f ms  p99 %.3f ms  max %.3f ms\n", r.playMs.size(), Percentile(r.playMs, 0.5),
                Percentile(r.playMs, 0.99), r.playMs.empty() ? 0.0 : *std::max_element(r.playMs.begin(), r.playMs.end()));
}

}  // namespace

int main(int argc, char** argv) {
    uint32_t seed = 7;
    for (int i = 1; i + 1 < argc; i += 2)
        if (!std::strcmp(argv[i], "--seed")) seed = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
    Run off = Play(Slurp::App::BoosterPolicy::Off, seed);
    Run all = Play(Slurp::App::BoosterPolicy::All, seed);
    Report("off", off);
    Report("all", all);
    const double p50 = Percentile(all.playMs, 0.5) / std::max(1e-9, Percentile(off.playMs, 0.5));
    const double p99 = Percentile(all.playMs, 0.99) / std::max(1e-9, Percentile(off.playMs, 0.99));
    std::printf("all / off: p50 x%.3f  p99 x%.3f   (goal: at most x1.10 each)\n", p50, p99);
    return off.attempts > 0 && all.attempts > 0 ? 0 : 1;
}
