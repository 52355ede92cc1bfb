// A frame should cost what changed. The bot plays one level headless (fixed 60 Hz frames, the
// renderer on its CPU path with a 1080x1920 screen); after eight seconds of play its finger
// lifts and it stops, and once the slime and the items have come to rest the same level runs on
// "asleep": the countdown still runs, nothing moves. Both are measured in thread CPU per frame.
//
//   bench_asleep            the heaviest level (most bodies when play starts), three runs
//   bench_asleep 7          another level
//
// Prints the play and asleep p50 (median over the runs) and the goal: the play frame at most
// 1.3x the asleep one.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/bot/AutoplayBot.h"
#include "core/scenes/GameBoot.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/physics/PhysicsWorld.h"

#include "ChildRun.h"

namespace {

using Slurp::Bench::RunInChild;
using Slurp::Bench::ThreadCpuMs;

constexpr int PlayWarmFrames = 60;    // the first second of play (the camera glides in)
constexpr int PlayFrames = 7 * 60;    // measured play
constexpr int SettleFrames = 3 * 60;  // finger up: the slime stops, pushed items come to rest
constexpr int AsleepFrames = 5 * 60;  // measured rest

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

void Boot(Engine::Runtime& rt, int level) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Screen::SetSize(1080, 1920);
    Slurp::App::ApplyStartLevel(level);
    Scripts::Core::GameBoot::Boot(rt);
}

Engine::RuntimeSettings Settings(const std::filesystem::path& dataDir) {
    Engine::RuntimeSettings settings;
    settings.headless = true;
    settings.seed = 7;
    settings.dataPath = dataDir.string();
#ifdef SLURP_ASSETS_DIR
    settings.assetsPath = SLURP_ASSETS_DIR;
#endif
    return settings;
}

// The physics bodies of a level (awake and asleep) on its first frame of play.
struct Bodies {
    int count = 0;
};
Bodies CountBodies(int level) {
    Bodies b;
    auto dataDir = std::filesystem::temp_directory_path() / ("slurp-bench-asleep-" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir);
    {
        Engine::Runtime rt(Settings(dataDir));
        Boot(rt, level);
        Slurp::App::AutoplayBot bot(1);
        for (int frame = 0; frame < 60 * 60 && std::string(bot.Activity()) != "play"; ++frame) {
            bot.Tick();
            rt.Step(1.0f / 60.0f);
        }
        rt.Step(1.0f / 60.0f);  // the first frame of play builds what the level still lacks
        auto st = rt.GetSystem<Engine::PhysicsWorld>().GetStats();
        b.count = st.awakeBodies + st.sleepingBodies;
    }
    std::filesystem::remove_all(dataDir);
    return b;
}

struct Result {
    double play = 0, asleep = 0;
    int playFrames = 0, asleepFrames = 0, awakeAtRest = 0;
    bool ok = false;
};

Result RunOnce(int level) {
    Result r;
    auto dataDir = std::filesystem::temp_directory_path() / ("slurp-bench-asleep-" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir);
    {
        Engine::Runtime rt(Settings(dataDir));
        Boot(rt, level);
        Slurp::App::AutoplayBot bot(1);
        std::vector<double> play, asleep;
        int inPlay = 0;
        // Play: the bot steers as it always does.
        for (int frame = 0; frame < 60 * 60 && !bot.Done() && inPlay < PlayWarmFrames + PlayFrames; ++frame) {
            bot.Tick();
            bool playing = std::string(bot.Activity()) == "play";
            double c0 = ThreadCpuMs();
            rt.Step(1.0f / 60.0f);
            double c = ThreadCpuMs() - c0;
            if (playing && ++inPlay > PlayWarmFrames) play.push_back(c);
        }
        if (inPlay < PlayWarmFrames + PlayFrames || bot.Done()) return r;  // the level ended first
        // Asleep: nobody touches the screen any more.
        bot.LiftFinger();
        for (int frame = 0; frame < SettleFrames; ++frame) rt.Step(1.0f / 60.0f);
        auto& physics = rt.GetSystem<Engine::PhysicsWorld>();
        for (int frame = 0; frame < AsleepFrames; ++frame) {
            double c0 = ThreadCpuMs();
            rt.Step(1.0f / 60.0f);
            asleep.push_back(ThreadCpuMs() - c0);
            r.awakeAtRest = std::max(r.awakeAtRest, physics.GetStats().awakeBodies);
        }
        r.play = Median(play);
        r.asleep = Median(asleep);
        r.playFrames = static_cast<int>(play.size());
        r.asleepFrames = static_cast<int>(asleep.size());
        r.ok = true;
    }
    std::filesystem::remove_all(dataDir);
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    int level = argc > 1 ? std::max(1, std::atoi(argv[1])) : 0;
    if (level == 0) {
        int most = -1;
        for (int l = 1; l <= 20; ++l) {
            Bodies b;
            if (RunInChild([l] { return CountBodies(l); }, b) && b.count > most) {
                most = b.count;
                level = l;
            }
        }
        if (level == 0) {
            std::printf("asleep: no level could be loaded MISSED\n");
            return 1;
        }
        std::printf("heaviest level: %d (%d bodies)\n", level, most);
    }
    std::vector<double> play, asleep;
    int awake = 0;
    for (int run = 0; run < 3; ++run) {
        Result r;
        if (!RunInChild([level] { return RunOnce(level); }, r) || !r.ok) {
            std::printf("asleep level %d: the run failed (the level ended within %d s of play?) MISSED\n", level,
                        (PlayWarmFrames + PlayFrames) / 60);
            return 1;
        }
        play.push_back(r.play);
        asleep.push_back(r.asleep);
        awake = std::max(awake, r.awakeAtRest);
    }
    double p = Median(play), a = Median(asleep);
    bool ok = p <= 1.3 * a;
    std::printf("asleep level %d: play p50 %.3f ms, asleep p50 %.3f ms (at most %d bodies awake at rest): %.2fx\n", level, p, a,
                awake, a > 0 ? p / a : 0.0);
    std::printf("  goal: play frame <= 1.3x the level asleep %s\n", ok ? "ok" : "MISSED");
    return ok ? 0 : 1;
}
