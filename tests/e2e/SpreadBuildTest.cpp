// The game scene built over held frames behind the loading screen (as in windowed play) plays
// exactly as when it is built in the frame it loads: the same attempts, line for line.
#include <string>
#include <vector>

#include "../screens/GameSceneFixture.h"
#include "app/bot/AutoplayBot.h"

using Slurp::App::AutoplayBot;
using Slurp::Test::GameSceneTest;

namespace {

class SpreadBuildTest : public GameSceneTest {
protected:
    struct Run {
        std::vector<std::string> attempts;
        uint64_t heldSteps = 0;
    };
    // Two attempts from a fresh start (the first load, a reload and the next level's build).
    Run Play(float sliceMs) {
        Engine::RuntimeSettings settings = DefaultSettings();
        settings.loadSliceMs = sliceMs;
        Slurp::Test::ClearCoreStatics();
        Slurp::Test::TestDataFolders::Fresh();
        RestartEngine(settings);
        Scripts::Core::GameBoot::Boot(Rt());
        AutoplayBot bot(2);
        Run run;
        for (int i = 0; i < 200000 && !bot.Done(); ++i) {
            bot.Tick();
            Step(1);
        }
        for (const auto& r : bot.Results()) run.attempts.push_back(r.ToJson());
        run.heldSteps = Rt().HeldSteps();
        return run;
    }
};

}  // namespace

TEST_F(SpreadBuildTest, ABuildSpreadOverHeldFramesPlaysTheSame) {
    const Run once = Play(0.0f);
    const Run spread = Play(0.05f);
    ASSERT_EQ(once.attempts.size(), 2u) << log.Dump();
    EXPECT_EQ(once.heldSteps, 0u);
    EXPECT_GT(spread.heldSteps, 20u) << "both loads of the game scene are spread";
    EXPECT_EQ(spread.attempts, once.attempts);
}
