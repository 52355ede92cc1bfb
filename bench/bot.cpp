// The autoplay bot plays content levels 1 to 20 headless with fixed 60 Hz frames, one attempt
// each: after a lost attempt the next level is saved (as the debug panel's level switch does)
// before the bot presses retry. Scene builds are spread over frames as in windowed play (held
// frames count as frames). The whole run is measured:
//   build/dev/bench/bench_bot [--attempts-max N] [--seed S]
// Prints each attempt's JSON line, then: frame times over the whole run and per activity
// (load, menu, play, end screens), wall and CPU; the boot (cold start to the main screen, the
// boot frame); every next-level reload's CPU; the heaviest level's play frames; the UI atlas;
// peak memory. Each figure is printed with its goal.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/Runners.h"
#include "app/bot/AutoplayBot.h"
#include "core/scenes/GameBoot.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

// Runs the game in one loop that lets the bot act, steps the engine by one frame and times that
// step. Each timing is filed under the whole run, under the bot's current activity and, for play
// frames, under the level. The attempt callback keeps lastLevel up to date, which both ends the
// loop and tells the play frames their level. Totals live outside the runtime's block, so the
// report is printed after the engine is gone and its data folder deleted. Missed goals are only
// printed; the exit code depends on completed levels alone.
long PeakResidentKb() {
    std::ifstream status("/proc/self/status");
    std::string line;
    // VmHWM is the peak resident size. The label takes 6 characters; strtol then skips the blanks
    // and stops before the unit, so "VmHWM:   2048 kB" gives 2048.
    while (std::getline(status, line))
        if (line.rfind("VmHWM:", 0) == 0) return std::strtol(line.c_str() + 6, nullptr, 10);
    return -1;
}

// Counts the calling thread only: waiting, and work done on other threads, shows up in the wall
// time but not here.
double ThreadCpuMs() {
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e3 + static_cast<double>(ts.tv_nsec) / 1e6;
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

// Takes the vector by value because nth_element reorders it. The index is p * (n - 1) rounded to
// the nearest: with 101 values, p = 0.99 gives index 99, the second largest. For p from 0 to 1 it
// stays in range.
double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    std::nth_element(v.begin(), v.begin() + static_cast<long>(i), v.end());
    return v[i];
}
double Max(const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); }

// Entry i of both vectors belongs to the same frame, which holds as long as values are added
// through Add.
struct Frames {
    std::vector<double> wall, cpu;  // ms
    void Add(double w, double c) {
        wall.push_back(w);
        cpu.push_back(c);
    }
};

// Wall and CPU percentiles are picked separately, so the two p99 values on a line may come from
// different frames.
void PrintFrames(const char* what, const Frames& f) {
    std::printf("  %-6s %7zu frames  wall p50 %6.3f  p99 %7.3f  max %7.2f   cpu p50 %6.3f  p99 %7.3f  max %7.2f ms\n", what,
                f.wall.size(), Percentile(f.wall, 0.5), Percentile(f.wall, 0.99), Max(f.wall), Percentile(f.cpu, 0.5),
                Percentile(f.cpu, 0.99), Max(f.cpu));
}

const char* Verdict(bool ok) { return ok ? "ok" : "MISSED"; }

}  // namespace

int main(int argc, char** argv) {
    const auto processStart = Clock::now();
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
    settings.uiPagePixels = false;  // as a --headless run: nothing draws the UI pages
    settings.seed = seed;
    settings.dataPath = dataDir.string();
    settings.loadSliceMs = Slurp::App::SpreadLoadSliceMs;
#ifdef SLURP_ASSETS_DIR
    settings.assetsPath = SLURP_ASSETS_DIR;
#endif
    int warnings = 0;
    Frames all;
    std::map<std::string, Frames> byActivity;
    std::map<int, Frames> playByLevel;
    std::map<int, int> bodiesByLevel;               // most dynamic bodies seen while playing
    std::map<int, double> awakeSumByLevel;          // awake bodies summed over play frames
    std::map<int, Frames> asleepByLevel;            // play frames with at most one body awake
    std::vector<double> reloadCpu, reloadMaxFrame;  // per reload after the first: total, largest frame
    struct SlowFrame {
        size_t index;
        std::string activity;
        double cpu;
    };
    std::vector<SlowFrame> slow;  // frames over the 4 ms budget, in run order
    double bootCallMs = 0, bootFirstFrameMs = 0, coldStartMs = 0;
    int completedLevels = 0, attempts = 0, lastLevel = 0, atlasResets = 0, atlasHeight = 0, atlasUsed = 0;
    uint64_t glyphBitmaps = 0;
    double totalSeconds = 0;
    uint64_t heldSteps = 0;
    {
        Engine::Runtime rt(settings);
        Engine::Log::SetConsoleEnabled(false);
        int sink =
            Engine::Log::AddSink([&](Engine::LogLevel level, std::string_view) { warnings += level != Engine::LogLevel::Info; });
        auto b0 = Clock::now();
        Scripts::Core::GameBoot::Boot(rt);
        bootCallMs = Ms(Clock::now() - b0);
        Slurp::App::AutoplayBot bot(attemptsMax);
        int currentLevel = 0;
        bot.onAttempt = [&](const Slurp::App::AttemptResult& r) {
            ++attempts;
            completedLevels += r.completed;
            lastLevel = r.level;
            if (!r.completed) Slurp::App::ApplyStartLevel(r.level + 1);
            std::printf("%s\n", r.ToJson().c_str());
        };
        all.wall.reserve(1 << 20);
        all.cpu.reserve(1 << 20);
        auto runStart = Clock::now();
        std::string previous;
        int loads = 0;
        bool reloading = false;  // from the frame continue or retry is pressed to the first frame of play
        double loadCpu = 0, loadMax = 0;
        // Until level 20 has been played.
        while (!bot.Done() && lastLevel < 20) {
            bot.Tick();
            std::string activity = bot.Activity();
            // The press is queued before the step: that step asks for the reload.
            if (activity == "leave" && previous != "leave") {
                loadCpu = loadMax = 0;
                reloading = true;
            }
            if (activity != "load" && previous == "load" && loads++ == 0) coldStartMs = Ms(Clock::now() - processStart);
            previous = activity;
            auto t0 = Clock::now();
            double c0 = ThreadCpuMs();
            rt.Step(1.0f / 60.0f);
            double cpu = ThreadCpuMs() - c0, wall = Ms(Clock::now() - t0);
            if (all.wall.empty()) bootFirstFrameMs = wall;
            if (cpu > 4) slow.push_back({all.wall.size(), activity, cpu});
            all.Add(wall, cpu);
            byActivity[activity].Add(wall, cpu);
            if (reloading) {
                loadCpu += cpu;
                loadMax = std::max(loadMax, cpu);
                // The first frame of play builds what the level still lacks: it belongs to the reload.
                if (activity == "play") {
                    reloading = false;
                    {
                        reloadCpu.push_back(loadCpu);
                        reloadMaxFrame.push_back(loadMax);
                    }
                }
            }
            if (activity == "play") {
                if (auto* physics = Engine::PhysicsWorld::Find()) {
                    auto st = physics->GetStats();
                    currentLevel = lastLevel + 1;
                    playByLevel[currentLevel].Add(wall, cpu);
                    bodiesByLevel[currentLevel] = std::max(bodiesByLevel[currentLevel], st.awakeBodies + st.sleepingBodies);
                    awakeSumByLevel[currentLevel] += st.awakeBodies;
                    // Frames where nothing but (at most) the slime is awake: the level "asleep".
                    if (st.awakeBodies <= 1) asleepByLevel[currentLevel].Add(wall, cpu);
                }
            }
            if (all.wall.size() > 60u * 60 * 60 * 3) break;  // three hours of game time: stuck
        }
        totalSeconds = std::chrono::duration<double>(Clock::now() - runStart).count();
        heldSteps = rt.HeldSteps();
        if (auto* ui = rt.FindSystem<Engine::UiSystem>()) {
            atlasResets = static_cast<int>(ui->Atlas().ResetCount());
            atlasHeight = ui->Atlas().GetTexture()->Height();
            atlasUsed = ui->Atlas().UsedHeight();
            for (const char* path : {Engine::Label::DefaultFont, Engine::Label::TitleFont})
                if (auto font = ui->GetFont(path)) glyphBitmaps += font->RasterisedCount();
        }
        Engine::Log::RemoveSink(sink);
    }
    std::filesystem::remove_all(dataDir);

    std::printf("levels completed: %d of %d attempts, %zu frames (%.1f min of game time), %d warnings/errors logged\n",
                completedLevels, attempts, all.wall.size(), static_cast<double>(all.wall.size()) / 3600.0, warnings);
    std::printf("simulated frames per second: %.0f (wall %.1f s)\n", static_cast<double>(all.wall.size()) / totalSeconds,
                totalSeconds);
    std::printf("frames by activity (wall and thread CPU):\n");
    PrintFrames("all", all);
    for (const char* a : {"load", "menu", "play", "end", "leave"})
        if (byActivity.count(a)) PrintFrames(a, byActivity[a]);
    if (!slow.empty()) {
        std::printf("frames over 4 ms CPU (frame number, activity, ms):");
        for (size_t i = 0; i < slow.size(); ++i)
            std::printf("%s%zu %s %.2f", i % 6 ? ", " : "\n  ", slow[i].index, slow[i].activity.c_str(), slow[i].cpu);
        std::printf("\n");
    }
    std::printf("play frames by level (dynamic bodies, mean awake while playing):\n");
    int heaviest = 0;
    for (auto& [level, f] : playByLevel) {
        std::printf("  level %2d  %3d bodies  %5.1f awake  p50 %6.3f  p99 %6.3f  max %6.2f ms (cpu p50 %6.3f)\n", level,
                    bodiesByLevel[level], awakeSumByLevel[level] / static_cast<double>(f.wall.size()), Percentile(f.wall, 0.5),
                    Percentile(f.wall, 0.99), Max(f.wall), Percentile(f.cpu, 0.5));
        if (!heaviest || bodiesByLevel[level] > bodiesByLevel[heaviest]) heaviest = level;
    }
    std::printf("goals:\n");
    if (heaviest) {
        const Frames& h = playByLevel[heaviest];
        double p50 = Percentile(h.wall, 0.5), p99 = Percentile(h.wall, 0.99);
        std::printf("  heaviest level (%d, %d bodies) play frame p50 %.3f ms (goal <= 0.3) %s, p99 %.3f ms (goal <= 1.5) %s\n",
                    heaviest, bodiesByLevel[heaviest], p50, Verdict(p50 <= 0.3), p99, Verdict(p99 <= 1.5));
    }
    if (heaviest && !asleepByLevel[heaviest].cpu.empty()) {
        double play = Percentile(playByLevel[heaviest].cpu, 0.5), asleep = Percentile(asleepByLevel[heaviest].cpu, 0.5);
        std::printf("  heaviest level play frame <= 1.3x its frames with at most the slime awake: cpu p50 %.3f ms vs %.3f ms asleep (%zu frames): %.2fx %s\n",
                    play, asleep, asleepByLevel[heaviest].cpu.size(), play / asleep, Verdict(play <= 1.3 * asleep));
    }
    size_t over30 = static_cast<size_t>(std::count_if(all.wall.begin(), all.wall.end(), [](double ms) { return ms > 30; }));
    std::printf("  every frame of the run <= 30 ms: max %.2f ms wall (%.2f ms cpu), %zu frames over %s\n", Max(all.wall),
                Max(all.cpu), over30, Verdict(over30 == 0));
    std::printf("  boot load frame <= 30 ms: Boot() %.2f ms + first frame %.2f ms %s\n", bootCallMs, bootFirstFrameMs,
                Verdict(bootCallMs + bootFirstFrameMs <= 30));
    std::printf("  headless cold start <= 100 ms: %.1f ms from main() to the main screen %s\n", coldStartMs,
                Verdict(coldStartMs <= 100));
    std::printf("  next-level reload <= 50 ms CPU (every frame from the press on continue or retry to the first frame of play): %zu reloads, max %.2f ms"
                " CPU (largest frame %.2f ms) %s\n",
                reloadCpu.size(), Max(reloadCpu), Max(reloadMaxFrame), Verdict(Max(reloadCpu) <= 50));
    size_t over4 = static_cast<size_t>(std::count_if(all.cpu.begin(), all.cpu.end(), [](double ms) { return ms > 4; }));
    std::printf("  no frame of the run over 4 ms CPU (a phone's budget over six): max %.2f ms, %zu frames over %s\n", Max(all.cpu),
                over4, Verdict(over4 == 0));
    std::printf("  UI atlas never cleared: %d clears, atlas 1024x%d (%d rows used), %llu glyph bitmaps rasterised %s\n",
                atlasResets, atlasHeight, atlasUsed, static_cast<unsigned long long>(glyphBitmaps), Verdict(atlasResets == 0));
    std::printf("  held frames (a scene build spread behind the loading screen): %llu\n",
                static_cast<unsigned long long>(heldSteps));
    std::printf("  peak memory: %.1f MB\n", static_cast<double>(PeakResidentKb()) / 1024.0);
    return completedLevels > 0 ? 0 : 1;
}
