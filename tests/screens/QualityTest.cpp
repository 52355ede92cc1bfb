// The quality rules, the stored choice and the frame-rate readout, and the wallet strip's
// failure paths, without the game scene.
#include <string>
#include <vector>

#include "core/events/EventBuses.h"
#include "core/settings/Prefs.h"
#include "engine/core/Time.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/ui/Label.h"
#include "levels/LevelSpawner.h"
#include "screens/CurrencyPanel.h"
#include "screens/DebugPanel.h"
#include "screens/QualityManager.h"
#include "support/GameStatics.h"
#include "support/TestEngine.h"

using Scripts::Core::GraphicsQualityManager;
using Slurp::Test::EngineTest;

namespace {

// The using-declaration makes the rule callable from a test whatever its access in the base. The
// object needs no GameObject and no measuring run: the frame rate is passed in directly.
struct BaseRule : GraphicsQualityManager {
    using GraphicsQualityManager::ApplyQualitySettingsBasedOnFPS;
};
// The same opening for the game's own rule, so that both can be fed the same frame rates.
struct GameRule : Core::QualityManager {
    using Core::QualityManager::ApplyQualitySettingsBasedOnFPS;
};

// Statics outlive a single test, so they are cleared on both sides of each one, and stored
// preferences start from a fresh folder.
class QualityTest : public EngineTest {
protected:
    QualityTest() { Slurp::Test::ClearCoreStatics(); }
    // Runs before the destructor of EngineTest, so the statics are cleared while the base fixture
    // still exists.
    ~QualityTest() override { Slurp::Test::ClearCoreStatics(); }
    void SetUp() override { Slurp::Test::TestDataFolders::Fresh(); }
};

}  // namespace

// The bounds 30, 40 and 55 belong to the level above them: 29.9 gives 0 and 30 gives 1, 54.9 gives
// 2 and 55 gives 3. The game's rule starts from level 1 and never raises it, so 45 fps gives 2 by
// the base rule but stays at 1 in the game.
TEST_F(QualityTest, TheBaseRuleMapsToFourLevelsAndTheGameOnlyLowersBelowThirty) {
    struct Case {
        float fps;
        int base, game;
    };
    for (const Case& c : std::vector<Case>{{12, 0, 0},
                                           {29.9f, 0, 0},
                                           {30, 1, 1},
                                           {39.9f, 1, 1},
                                           {40, 2, 1},
                                           {45, 2, 1},
                                           {54.9f, 2, 1},
                                           {55, 3, 1},
                                           {120, 3, 1}}) {
        // The check for a stored key below must speak for this case alone, so a key left by an
        // earlier one has to go.
        Engine::PreferenceStore::DeleteAll();
        Engine::QualitySettings::SetQualityLevel(1);
        BaseRule base;
        base.ApplyQualitySettingsBasedOnFPS(c.fps);
        EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), c.base) << c.fps;
        // Back to 1, because the base rule has just changed the level. At 120 fps it leaves 3,
        // which would otherwise be taken for the game's result.
        Engine::QualitySettings::SetQualityLevel(1);
        GameRule game;
        game.ApplyQualitySettingsBasedOnFPS(c.fps);
        EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), c.game) << c.fps;
        // Read after both rules have run, so a key stored by the base rule would fail here too.
        EXPECT_EQ(Engine::PreferenceStore::HasKey("Quality"), c.game == 0) << "only a lowering is stored, at " << c.fps;
    }
    EXPECT_NE(Engine::PreferenceStore::FilePath(), "");
}

TEST_F(QualityTest, AStoredQualityOutsideTheLevelsIsClampedWithAWarning) {
    // Both ends are covered: -4 is raised to 0 and 9 is cut to 3, while values from 0 to 3 pass
    // unchanged and without a warning.
    for (auto [stored, used] : std::vector<std::pair<int, int>>{{0, 0}, {2, 2}, {3, 3}, {-4, 0}, {9, 3}}) {
        Engine::PreferenceStore::SetInt("Quality", stored);
        // Cleared for each case, so that the count below holds only the warnings of this one read.
        log.Clear();
        EXPECT_EQ(Core::QualityManager::StoredQuality(), used) << stored;
        EXPECT_EQ(log.Count(Engine::LogLevel::Warning), stored == used ? 0u : 1u) << stored;
    }
    Engine::PreferenceStore::DeleteKey("Quality");
    EXPECT_EQ(Core::QualityManager::StoredQuality(), 1) << "none stored: 1";
}

// The first argument is the frame's duration in seconds, the second the measured average, where 0
// means none yet and leaves out the brackets but keeps the trailing space.
TEST_F(QualityTest, ReadoutNeverDividesByZeroAndShowsTheAverageOnceMeasured) {
    EXPECT_EQ(GraphicsQualityManager::FpsText(0.0f, 0.0f), "0 FPS ");
    EXPECT_EQ(GraphicsQualityManager::FpsText(1.0f / 60.0f, 0.0f), "60 FPS ");
    // The current rate is rounded to a whole number, 59.6 to 60, while the average keeps its
    // decimal.
    EXPECT_EQ(GraphicsQualityManager::FpsText(1.0f / 59.6f, 58.5f), "60 FPS (58.5)");
    EXPECT_EQ(GraphicsQualityManager::FpsText(0.05f, 20.0f), "20 FPS (20)");
}

// Game time stands still in a pause and is cut at long frames; the measurement is on real time.
TEST_F(QualityTest, TheMeasurementRunsOnRealTimeThroughAPause) {
    Engine::GameObject* go = Make("Quality");
    auto* quality = go->AddComponent<Core::QualityManager>();
    // No waiting time, so the measurement is already running after the two frames below and the
    // pause falls in the middle of it.
    quality->runTestingAfterSeconds = 0.0f;
    Step(2, 1.0f / 20.0f);
    ASSERT_TRUE(quality->IsTesting());
    Engine::Time::SetTimeScale(0.0f);
    Step(103, 1.0f / 20.0f);  // 5.15 s of real time, none of game time
    Engine::Time::SetTimeScale(1.0f);
    // Frames of 1/20 s average 20 fps. That is below 30, so the level drops to 0 and is stored.
    EXPECT_NEAR(quality->AverageFps(), 20.0f, 0.5f);
    EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 0);
    // The fallback of -1 tells a stored 0 from nothing stored.
    EXPECT_EQ(Engine::PreferenceStore::GetInt("Quality", -1), 0);
}

// A wallet strip whose labels are not authored, and events before the wallet exists.
TEST_F(QualityTest, AWalletStripWithoutLabelsOrWalletDrawsNothingAndSurvivesEvents) {
    Engine::GameObject* go = Make("Wallet");
    // Inactive while it is put together, so that the strip first becomes active with its label
    // fields already set.
    go->SetActive(false);
    auto* strip = go->AddComponent<Scripts::UI::Panels::CurrencyPanel>();
    Engine::GameObject* text = Make("Money", go->transform());
    auto* label = text->AddComponent<Engine::Label>();
    // A placeholder that no balance would produce, so the 42 checked below must have come from the
    // event.
    label->SetText("-");
    strip->moneyText.SetValue(label);
    // Stands for a label that is not authored. The strip must then skip the gems event instead of
    // writing to it.
    strip->gemsText.enabled = false;
    go->SetActive(true);
    Step(2);
    using Scripts::Events::CurrencyEventBus;
    using Scripts::Events::CurrencyEventType;
    for (auto e : {CurrencyEventType::MoneyOnChange, CurrencyEventType::GemsOnChange, CurrencyEventType::TicketsOnChange})
        CurrencyEventBus::Publish(e, {42, 42});
    EXPECT_EQ(label->Text(), "42") << "no wallet registered: the balance comes with the event";
    EXPECT_EQ(CurrencyEventBus::ListenerCount(CurrencyEventType::GemsOnChange), 0u) << "absent labels are not subscribed";
    EXPECT_EQ(CurrencyEventBus::ListenerCount(CurrencyEventType::MoneyOnChange), 1u);
    go->SetActive(false);
    // Deactivating the strip must also unsubscribe it, or events would go on reaching a hidden
    // strip.
    EXPECT_EQ(CurrencyEventBus::ListenerCount(CurrencyEventType::MoneyOnChange), 0u);
}

TEST(ContentLevel, ShownNumbersAboveTwentyRepeatTenToTwenty) {
    // Above 20 the level is 10 + (shown - 21) % 11, since 10 to 20 are eleven levels. 25 gives 10
    // + 4 = 14, 31 gives 20 and 32 starts again at 10.
    for (auto [shown, content] : std::vector<std::pair<int, int>>{
             {1, 1}, {15, 15}, {20, 20}, {21, 10}, {25, 14}, {31, 20}, {32, 10}, {43, 10}, {1000, 10 + 979 % 11}})
        EXPECT_EQ(Gameplay::LevelSpawner::ContentLevelFor(shown), content) << shown;
}

TEST(DebugLevelInput, OnlyWholeNumbersOfOneOrMore) {
    // 0 means refused, which works because no valid level is below 1. Spaces around the number are
    // accepted but a plus sign is not, 1.5 is not cut to 1, and a number too large for an int is
    // refused rather than wrapped.
    for (auto [text, level] : std::vector<std::pair<std::string, int>>{
             {"15", 15}, {" 7 ", 7}, {"0", 0}, {"-2", 0}, {"abc", 0}, {"", 0}, {"1.5", 0}, {"99999999999", 0}, {"+3", 0}})
        EXPECT_EQ(Panels::DebugPanel::ParseLevel(text), level) << text;
}
