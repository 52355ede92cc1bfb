// Relaxed mode: an ordinary level has no countdown and cannot be lost; it completes when its
// targets are done, and pays by the time taken against its limit, as if the countdown had run.
#include <functional>

#include "../screens/GameSceneFixture.h"
#include "app/bot/AutoplayBot.h"
#include "core/settings/Comfort.h"
#include "hud/timer/TimerPanel.h"
#include "screens/GamePanel.h"
#include "screens/LevelCompletePanel.h"
#include "screens/LosePanel.h"
#include "screens/StartControl.h"

using namespace Panels;
using Scripts::Core::Comfort;
using Slurp::App::AutoplayBot;
using Slurp::Test::GameSceneTest;

namespace {

class RelaxedModeTest : public GameSceneTest {
protected:
    static UI::TimerPanel* Timer() { return Find<UI::TimerPanel>(); }
    // Plays with the bot until it is done, recording whether the lose screen ever opened.
    bool Play(AutoplayBot& bot, float maxSeconds, bool& loseShown) {
        loseShown = false;
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            if (bot.Done()) return true;
            bot.Tick();
            Step(1);
            loseShown = loseShown || IsOpen(Find<LosePanel>());
        }
        return bot.Done();
    }
};

TEST_F(RelaxedModeTest, ALevelCompletesAfterItsCountdownWouldHaveRunOut) {
    Comfort::SetRelaxedMode(true);
    SaveLevel(6, 6);  // no free booster on offer: the clock runs from the start
    ASSERT_TRUE(Boot()) << log.Dump();
    const float limit = 3.0f;  // far less than the bot needs
    Timer()->Setup(limit, false);
    EXPECT_FALSE(Timer()->slider1->gameObject()->activeSelf()) << "no countdown bar in relaxed mode";
    AutoplayBot bot(1, 1.0f, 7);
    bool loseShown = false;
    ASSERT_TRUE(Play(bot, 240, loseShown)) << log.Dump();
    const auto& r = bot.Results().front();
    EXPECT_TRUE(r.completed) << r.ToJson();
    EXPECT_FALSE(loseShown);
    EXPECT_GT(r.frames, static_cast<int>(limit * 60) * 2) << r.ToJson();
    // Stars as if the countdown had run: far past the limit is one star, and coins are paid.
    EXPECT_EQ(r.stars, 1) << r.ToJson();
    EXPECT_GT(r.coins, 0) << r.ToJson();
    // The label counted the time taken up, not down to zero.
    EXPECT_NE(Timer()->TimerText(), "00:00");
    EXPECT_LT(Timer()->TimeRemaining(), 0.0f);
}

TEST_F(RelaxedModeTest, TheTimedGameStaysTheDefaultAndTheBonusLevelStillEndsOnTime) {
    EXPECT_FALSE(Comfort::IsRelaxedMode());
    Comfort::SetRelaxedMode(true);
    SaveLevel(20, 20);  // the bonus level: its countdown is the level
    ASSERT_TRUE(Boot()) << log.Dump();
    ASSERT_TRUE(Spawner()->BonusLevel());
    Timer()->Setup(2.0f, true);
    AutoplayBot bot(1);
    bool loseShown = false;
    ASSERT_TRUE(Play(bot, 30, loseShown)) << log.Dump();
    EXPECT_TRUE(bot.Results().front().completed);
    EXPECT_LT(bot.Results().front().frames, 5 * 60);
}

TEST_F(RelaxedModeTest, SwitchingRelaxedOffPastTheLimitEndsTheLevel) {
    Comfort::SetRelaxedMode(true);
    SaveLevel(6, 6);
    ASSERT_TRUE(Boot()) << log.Dump();
    Timer()->Setup(1.0f, false);
    Engine::Transform* play = Find<StartControl>()->transform()->Find("PlayButton");
    TapOn(play);
    StepSeconds(2.0f);  // nobody steers; past the limit, still playing
    EXPECT_FALSE(IsOpen(Find<LosePanel>()));
    EXPECT_TRUE(IsOpen(Find<GamePanel>()));
    Comfort::SetRelaxedMode(false);
    Step(2);
    EXPECT_TRUE(IsOpen(Find<LosePanel>()));
}

}  // namespace
