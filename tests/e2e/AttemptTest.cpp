// Whole attempts at a level in the authored game, played through the UI as a player would:
// the autoplay bot taps start, steers on the joystick and presses continue or retry; the
// tests check what the player sees and what is saved.
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "../screens/GameSceneFixture.h"
#include "app/bot/AutoplayBot.h"
#include "core/saves/CurrencySaveManager.h"
#include "gameplay/edibles/Edible.h"
#include "gameplay/player/Player.h"
#include "hud/timer/TimerPanel.h"
#include "levels/generation/Arrival.h"
#include "screens/GamePanel.h"
#include "screens/LevelCompletePanel.h"
#include "screens/LosePanel.h"
#include "screens/StartControl.h"

using namespace Panels;
using Slurp::App::AttemptResult;
using Slurp::App::AutoplayBot;
using Slurp::Test::GameSceneTest;

namespace {

// The edibles of a level with their levels, and the sum of the levels of those eaten by the
// time LevelCompleted was published.
std::vector<std::pair<Engine::Ref<Gameplay::Edible>, int>>* g_edibles = nullptr;
int g_eatenAtCompletion = -1;
// Eaten: caught, then put away (a dish still to be served is put away too, but never caught).
bool Eaten(const Engine::Ref<Gameplay::Edible>& e) { return !e || (e->IsMovingToPlayer() && !e->gameObject()->activeSelf()); }
void SumEatenLevels() {
    if (!g_edibles) return;
    g_eatenAtCompletion = 0;
    for (auto& [e, level] : *g_edibles)
        if (Eaten(e)) g_eatenAtCompletion += level;
}

class AttemptTest : public GameSceneTest {
protected:
    // Steps frames with the bot at the controls until `done` or `maxSeconds` of game time.
    bool PlayUntil(AutoplayBot& bot, const std::function<bool()>& done, float maxSeconds) {
        for (int i = 0; i < static_cast<int>(maxSeconds * 60); ++i) {
            if (done()) return true;
            bot.Tick();
            Step(1);
        }
        return done();
    }
    static int Money() {
        return Scripts::Core::ServiceLocator::GetService<Scripts::Core::Saves::CurrencySaveManager>().CurrencySaveData().Money();
    }
    static UI::TimerPanel* Timer() { return Find<UI::TimerPanel>(); }
    // Shortens the countdown set up by the spawner (before the level starts) so that a time-out
    // comes quickly; the same call the spawner makes.
    static void ShortenCountdown(float seconds) { Timer()->Setup(seconds, Spawner()->BonusLevel()); }
    void TapStart() {
        Engine::Transform* play = Find<StartControl>()->transform()->Find("PlayButton");
        TapOn(play);
    }
};

}  // namespace

TEST_F(AttemptTest, CompletingALevelPaysShowsStarsAndLoadsTheNextLevel) {
    ASSERT_TRUE(Boot()) << log.Dump();
    ASSERT_EQ(Spawner()->LevelNumber(), 1) << "a first run starts at level 1";
    ASSERT_FALSE(Spawner()->BonusLevel());
    int moneyBefore = Money();
    AutoplayBot bot(1);
    ASSERT_TRUE(PlayUntil(
        bot, [&] { return bot.Done(); }, 400))
        << log.Dump();
    const AttemptResult& r = bot.Results().front();
    ASSERT_TRUE(r.completed) << r.ToJson();
    EXPECT_EQ(r.level, 1);
    EXPECT_EQ(r.displayLevel, 1);
    EXPECT_GE(r.stars, 1);
    EXPECT_LE(r.stars, 3);
    // The complete screen shows what was paid; the level numbers advanced and were saved.
    auto* done = Find<LevelCompletePanel>();
    StepSeconds(2.5f);  // revealed, and the coins have counted up
    EXPECT_EQ(done->coinsText->Text(), std::to_string(r.coins));
    EXPECT_EQ(done->ribbonText->Text(), "LEVEL 1 COMPLETE");
    StepSeconds(2.0f);  // the stars have flown in
    int shownStars = 0;
    for (auto& s : done->stars) shownStars += s->gameObject()->activeSelf();
    EXPECT_EQ(shownStars, r.stars);
    EXPECT_EQ(Money(), moneyBefore + r.coins);
    EXPECT_EQ(SavedLevel(), 2);
    EXPECT_EQ(SavedDisplayLevel(), 2);
    // Continue: the next level is loaded behind the main screen.
    ASSERT_TRUE(done->nextLevel->IsInteractable());
    TapOn(done->nextLevel.Get());
    ASSERT_TRUE(WaitForGameScene()) << log.Dump();
    EXPECT_EQ(Spawner()->LevelNumber(), 2);
    EXPECT_EQ(Main()->levelText->Text(), "Level 2");
    EXPECT_EQ(Money(), moneyBefore + r.coins) << "the wallet survives the reload";
}

// The seed picks the moment of the first touch after the level starts, so that seeded runs of a
// level with moving parts differ even at skill 1: the slime waits that long, then sets off.
TEST_F(AttemptTest, TheSeedDelaysTheFirstTouchAfterTheStart) {
    ASSERT_TRUE(Boot()) << log.Dump();
    AutoplayBot bot(1, 1.0f, 23);
    ASSERT_TRUE(PlayUntil(
        bot, [&] { return Find<GamePanel>() != nullptr && Spawner()->GameStarted(); }, 10))
        << log.Dump();
    auto* slime = Find<Gameplay::Player>();
    ASSERT_NE(slime, nullptr);
    const Engine::Vector3 start = slime->transform()->Position();
    auto moved = [&] {
        Engine::Vector3 d = slime->transform()->Position() - start;
        return std::hypot(d.x, d.z);
    };
    PlayUntil(
        bot, [] { return false; }, 15.0f / 60.0f);
    EXPECT_LT(moved(), 0.01f) << "the first touch comes 23 frames after the start";
    PlayUntil(
        bot, [] { return false; }, 40.0f / 60.0f);
    EXPECT_GT(moved(), 0.2f) << "then the slime sets off";
}

TEST_F(AttemptTest, LosingOnTimeOffersARetryOfTheSameLevel) {
    SaveLevel(6, 6);  // no free booster on offer: the countdown runs from the start
    ASSERT_TRUE(Boot()) << log.Dump();
    ShortenCountdown(2.0f);
    int moneyBefore = Money();
    TapStart();
    ASSERT_TRUE(IsOpen(Find<GamePanel>()));
    StepSeconds(2.2f);  // nobody steers
    auto* lose = Find<LosePanel>();
    ASSERT_TRUE(IsOpen(lose)) << log.Dump();
    EXPECT_FALSE(IsOpen(Find<GamePanel>()));
    EXPECT_FALSE(IsOpen(Find<LevelCompletePanel>()));
    StepSeconds(0.5f);
    TapOn(lose->retryButton.Get());
    ASSERT_TRUE(WaitForGameScene()) << log.Dump();
    EXPECT_EQ(Spawner()->LevelNumber(), 6);
    EXPECT_EQ(Main()->levelText->Text(), "Level 6");
    EXPECT_EQ(SavedLevel(), 6);
    EXPECT_EQ(Money(), moneyBefore);
}

TEST_F(AttemptTest, ABonusLevelEndsOnTimeAndPaysTheLevelsEaten) {
    SaveLevel(20, 20);
    ASSERT_TRUE(Boot()) << log.Dump();
    ASSERT_TRUE(Spawner()->BonusLevel()) << "content level 20 is the bonus level";
    ASSERT_TRUE(Main()->bonusLevel->activeSelf());
    ShortenCountdown(6.0f);
    // Every edible of the level with its level (those still to be served too), to add up what
    // was eaten at the end.
    std::vector<std::pair<Engine::Ref<Gameplay::Edible>, int>> edibles;
    for (auto* e : Engine::FindObjectsOfType<Gameplay::Edible>(true))
        edibles.push_back({Engine::Ref<Gameplay::Edible>(e), e->Level()});
    ASSERT_FALSE(edibles.empty());
    int moneyBefore = Money();
    // What was eaten when the level completed (this listener runs after the spawner's).
    g_edibles = &edibles;
    Scripts::Events::LevelEventBus::Subscribe(Scripts::Events::LevelEventType::LevelCompleted, &SumEatenLevels);
    AutoplayBot bot(1);
    ASSERT_TRUE(PlayUntil(
        bot, [&] { return bot.Done(); }, 20))
        << log.Dump();
    g_edibles = nullptr;
    const AttemptResult& r = bot.Results().front();
    EXPECT_TRUE(r.completed) << r.ToJson();
    EXPECT_EQ(r.stars, 0);
    const int eaten = g_eatenAtCompletion;
    EXPECT_GT(eaten, 0) << "the bot ate something in 6 s";
    EXPECT_EQ(r.coins, eaten);
    EXPECT_EQ(Money(), moneyBefore + eaten);
    auto* done = Find<LevelCompletePanel>();
    StepSeconds(2.5f);  // revealed, and the coins have counted up
    EXPECT_FALSE(done->starsContainer->activeSelf());
    EXPECT_TRUE(done->chestImage->activeSelf());
    EXPECT_FALSE(done->timerText->transform()->Parent()->gameObject()->activeSelf());
    EXPECT_EQ(done->ribbonText->Text(), LevelCompletePanel::BonusRibbon(done->titleColorBonusLevel));
    EXPECT_EQ(done->coinsText->Text(), std::to_string(eaten));
    EXPECT_EQ(SavedLevel(), 10) << "after 20 comes 10";
    EXPECT_EQ(SavedDisplayLevel(), 21);
}

TEST(AttemptReport, OneJsonLinePerAttempt) {
    AttemptResult won{20, 21, true, 0, 254, 0.0f, 3603};
    EXPECT_EQ(won.ToJson(),
              R"({"level":20,"displayLevel":21,"result":"completed","stars":0,"coins":254,"timeLeft":0.00,"frames":3603,)"
              R"("boostersUsed":{"Enlarge":0,"Magnet":0,"Compass":0,"Freeze":0},"slimeLevel":0,"cameraY":0.00,"stalls":0.00,"caughtUneaten":0,)"
              R"("timeLimit":0.00,"wallet":0,"gift":0,"giftCoins":0,"album":0})");
    // A lost attempt names the targets still wanted.
    AttemptResult lost{3, 3, false, 0, 0, 0.0f, 6002, {1, 0, 2, 0}, 4, 3.77f, {"Maki", "Onigiri"}, 2.5f, 1};
    EXPECT_EQ(lost.ToJson(), R"({"level":3,"displayLevel":3,"result":"lost","stars":0,"coins":0,"timeLeft":0.00,"frames":6002,)"
                             R"("boostersUsed":{"Enlarge":1,"Magnet":0,"Compass":2,"Freeze":0},"slimeLevel":4,"cameraY":3.77,)"
                             R"("stalls":2.50,"caughtUneaten":1,"timeLimit":0.00,"wallet":0,"gift":0,"giftCoins":0,"album":0,)"
                             R"("open":["Maki","Onigiri"]})");
}

// An item caught in the last moment of a bonus level is still flying to the mouth when the
// countdown runs out: it is the slime's, so it is eaten then and pays its coins.
TEST_F(AttemptTest, AnItemCaughtAsTheBonusLevelEndsIsEatenAndPaid) {
    SaveLevel(20, 20);
    ASSERT_TRUE(Boot()) << log.Dump();
    ASSERT_TRUE(Spawner()->BonusLevel());
    ShortenCountdown(1.0f);
    std::vector<std::pair<Engine::Ref<Gameplay::Edible>, int>> edibles;
    for (auto* e : Engine::FindObjectsOfType<Gameplay::Edible>(true))
        edibles.push_back({Engine::Ref<Gameplay::Edible>(e), e->Level()});
    g_edibles = &edibles;
    Scripts::Events::LevelEventBus::Subscribe(Scripts::Events::LevelEventType::LevelCompleted, &SumEatenLevels);
    TapStart();
    ASSERT_TRUE(Rt().StepUntil([] { return Timer()->Running(); }, 120));
    ASSERT_TRUE(Rt().StepUntil([] { return Timer()->TimeRemaining() < 0.08f; }, 120));
    // The lowest item, put at the front edge of the slime's catcher, half a unit from its mouth.
    Gameplay::Player* slime = Find<Gameplay::Player>();
    Gameplay::Edible* late = nullptr;
    for (auto& [e, level] : edibles)
        if (e && e->gameObject()->activeInHierarchy() && !e->IsMovingToPlayer() && slime->CanEat(level) &&
            (!late || level < late->Level()))
            late = e.Get();
    ASSERT_NE(late, nullptr);
    late->transform()->SetPosition(slime->Mouth()->Position() + Engine::Vector3(0.0f, -0.2f, 0.5f));
    ASSERT_TRUE(Rt().StepUntil([&] { return late->IsMovingToPlayer(); }, 3)) << "caught";
    ASSERT_TRUE(Rt().StepUntil([] { return Spawner()->LevelFinished(); }, 30));
    g_edibles = nullptr;
    EXPECT_FALSE(late->gameObject()->activeSelf()) << "left flying when the level ended";
    EXPECT_EQ(Spawner()->Coins(), g_eatenAtCompletion) << "the coins paid are the levels eaten";
    int withLate = 0;
    for (auto& [e, level] : edibles)
        if (Eaten(e)) withLate += level;
    EXPECT_EQ(g_eatenAtCompletion, withLate);
}

// Level 15 has shrimp on spinning trays and food in reach that the slime first meets while too
// big: a whole attempt by the bot must neither rest on food it could eat nor leave a catch
// unswallowed.
TEST_F(AttemptTest, TheBotNeverRestsOnFoodItCouldEatNorLeavesACatchBehind) {
    SaveLevel(15, 15);
    ASSERT_TRUE(Boot()) << log.Dump();
    AutoplayBot bot(1);
    ASSERT_TRUE(PlayUntil(
        bot, [&] { return bot.Done(); }, 150))
        << log.Dump();
    const AttemptResult& r = bot.Results().front();
    EXPECT_TRUE(r.completed) << r.ToJson();
    EXPECT_LT(r.stalls, 0.5f) << r.ToJson();
    EXPECT_EQ(r.caughtUneaten, 0) << r.ToJson();
}

// The bonus level keeps its table filling: the quickest eater (the bot at skill 1) never finds
// it eaten out before the minute is up, and the coins eaten so far show under the clock.
TEST_F(AttemptTest, TheBonusLevelIsNeverEatenOutAndCountsItsCoins) {
    SaveLevel(20, 20);
    ASSERT_TRUE(Boot()) << log.Dump();
    ASSERT_TRUE(Spawner()->BonusLevel());
    AutoplayBot bot(1);
    float eatenOutAt = -1.0f;
    int checks = 0;
    ASSERT_TRUE(PlayUntil(
        bot,
        [&] {
            auto* timer = Timer();
            if (!bot.Done() && timer && timer->Running()) {
                bool food = false;
                for (auto* e : Engine::FindObjectsOfType<Gameplay::Edible>(false)) food |= !e->IsMovingToPlayer();
                for (auto* a : Engine::FindObjectsOfType<Generation::Arrival>(false)) food |= !a->Arrived();
                if (!food && eatenOutAt < 0.0f) eatenOutAt = timer->Duration() - timer->TimeRemaining();
                if (++checks % 60 == 0) {
                    EXPECT_TRUE(timer->bonusCoins->activeInHierarchy());
                    EXPECT_EQ(timer->BonusCoinsShown(), Spawner()->Coins());
                    EXPECT_EQ(timer->bonusCoinsText->Text(), std::to_string(Spawner()->Coins()));
                }
            }
            return bot.Done();
        },
        90))
        << log.Dump();
    EXPECT_GT(checks, 3000) << "a minute of play";
    EXPECT_LT(eatenOutAt, 0.0f) << "eaten out after " << eatenOutAt << " s, with nothing more to come";
    EXPECT_GT(bot.Results().front().coins, 0);
}

TEST_F(AttemptTest, AnOrdinaryLevelShowsNoBonusCoins) {
    SaveLevel(1, 1);
    ASSERT_TRUE(Boot()) << log.Dump();
    TapStart();
    StepSeconds(0.5f);
    ASSERT_TRUE(IsOpen(Timer()));
    EXPECT_FALSE(Timer()->bonusCoins->activeInHierarchy());
}
