#include "app/bot/BotRunner.h"

#include <cstdio>

#include "app/SimulatedEvents.h"
#include "app/bot/AutoplayBot.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Slurp::App {

namespace {
// A level lasts at most a few minutes of game time; an attempt that takes longer than this
// means the game is stuck (a missing level, a screen that never opens).
constexpr int MaxFramesPerAttempt = 60 * 60 * 12;
}  // namespace

int PlayHeadless(Engine::Runtime& rt, const AppOptions& o) {
    const int attempts = o.attempts;  // 0: until stopped
    AutoplayBot bot(attempts, o.skill, o.seed, ParseBoosterPolicy(o.boosters));
    bot.SetTakesGifts(true);
    bot.SetReplayLevel(o.replay);
    bot.onAttempt = [](const AttemptResult& r) {
        std::printf("%s\n", r.ToJson().c_str());
        std::fflush(stdout);
    };
    const float frame = 1.0f / 60.0f;
    int frames = 0;
    size_t seen = 0;
    int lastProgress = 0;
    while (!bot.Done() && !Engine::Application::QuitRequested()) {
        PushSimulatedEvents(o, frames, nullptr);
        bot.Tick();
        rt.Step(frame);
        ++frames;
        if (bot.Results().size() != seen) {
            seen = bot.Results().size();
            lastProgress = frames;
        }
        if (frames - lastProgress > MaxFramesPerAttempt) {
            std::fprintf(stderr, "slurp: autoplay made no progress for %d frames after %zu of %d attempts; stopping\n",
                         MaxFramesPerAttempt, seen, attempts);
            return 1;
        }
    }
    return 0;
}

}  // namespace Slurp::App
