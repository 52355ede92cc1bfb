// The settings pop-up and the pause, the wallet strip, the debug screen and the debug keys,
// and the first-launch quality test, in the authored game scene driven by taps.
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "GameSceneFixture.h"
#include "core/audio/AudioManager.h"
#include "core/saves/CurrencySaveManager.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Time.h"
#include "engine/storage/PreferenceStore.h"
#include "gameplay/player/Player.h"
#include "hud/offers/BuyBonusPanel.h"
#include "hud/timer/TimerPanel.h"
#include "screens/CountingLabel.h"
#include "screens/CurrencyPanel.h"
#include "screens/DebugButton.h"
#include "screens/DebugPanel.h"
#include "screens/GamePanel.h"
#include "screens/LevelPause.h"
#include "screens/QualityManager.h"
#include "screens/SettingsPanel.h"
#include "screens/StartControl.h"
#include "screens/ToggleSwitch.h"

using namespace Panels;
using Scripts::Core::AudioManager;
using Scripts::Core::Prefs;
using Scripts::Events::CurrencyEventBus;
using Scripts::Events::CurrencyEventType;
using Scripts::UI::Panels::CurrencyPanel;
using Scripts::UI::Panels::DebugPanelBase;
using Scripts::UI::Panels::SettingsPanel;
using Slurp::Test::GameSceneTest;

namespace {

class SettingsTest : public GameSceneTest {
protected:
    void BootAndStart(int level) {
        SaveLevel(level, level);
        ASSERT_TRUE(Boot()) << log.Dump();
        TapOn(Find<StartControl>()->transform()->Find("PlayButton"));
        ASSERT_TRUE(IsOpen(Find<GamePanel>())) << log.Dump();
    }
    static SettingsPanel* Settings() { return Find<SettingsPanel>(); }
    static DebugPanel* Debug() { return Find<DebugPanel>(); }
    static CurrencyPanel* Wallet() { return Find<CurrencyPanel>(); }
    static int Money() {
        return Scripts::Core::ServiceLocator::GetService<Scripts::Core::Saves::CurrencySaveManager>().CurrencySaveData().Money();
    }
    static std::string WalletText() { return Wallet()->moneyText.Value()->Text(); }
    void CloseSettings() {
        TapOn(Settings()->closeButton.Get());
        StepSeconds(0.5f);  // the closing clip, on real time
    }
    // Types into the debug screen's level field and presses GO; true when a reload began.
    bool SwitchLevelTo(const std::string& text) {
        Debug()->GetComponentInChildren<Engine::InputField>(true)->SetText(text);
        TapOn(Debug()->switchLevelButton.Get());
        return Controller()->IsLoading();
    }
    // Boots with the developer tools on, as --debug does in any build.
    bool BootWithDebugTools() {
        Engine::Application::SetDebugBuild(true);
        return Boot();
    }
    // The main screen's path to the debug screen: gear, then the settings' developer button.
    void OpenDebugScreen() {
        TapOn(Main()->settingButton.Get());
        StepSeconds(0.4f);
        TapOn(Find<DebugButton>());
        StepSeconds(0.4f);
        ASSERT_TRUE(IsOpen(Debug())) << log.Dump();
    }
    static double FixedTime() { return Engine::Runtime::Current()->TimeData().fixedTime; }
};

}  // namespace

// ---- pause -----------------------------------------------------------------------------

TEST_F(SettingsTest, PauseThroughTheUiStopsTimerSlimeAndPhysicsUntilClosed) {
    BootAndStart(4);
    auto* timer = Find<UI::TimerPanel>();
    auto* slime = Find<Gameplay::Player>();
    // A finger drags on the joystick: the slime runs.
    Engine::ScriptedInput::Press(1, {540, 500});
    Step(2);
    Engine::ScriptedInput::Move(1, {540, 900});
    StepSeconds(1.0f);
    const Engine::Vector3 before = slime->transform()->Position();
    StepSeconds(0.3f);
    ASSERT_GT(Engine::Vec3::Distance(slime->transform()->Position(), before), 0.1f) << "the slime moves";
    ASSERT_TRUE(timer->Running());

    TapOn(Find<GamePanel>()->settingsButton.Get());
    ASSERT_TRUE(IsOpen(Settings()));
    EXPECT_EQ(Settings()->titleText->Text(), "Pause");
    EXPECT_TRUE(Find<LevelPause>()->Paused());
    const float left = timer->TimeRemaining();
    const Engine::Vector3 pausedAt = slime->transform()->Position();
    const double physicsAt = FixedTime();
    StepSeconds(3.0f);  // the finger still drags
    EXPECT_EQ(timer->TimeRemaining(), left);
    EXPECT_EQ(timer->TimerText(), UI::TimerPanel::FormatTime(left));
    EXPECT_LT(Engine::Vec3::Distance(slime->transform()->Position(), pausedAt), 1e-4f);
    EXPECT_EQ(FixedTime(), physicsAt) << "no physics step ran";
    EXPECT_FALSE(Settings()->openAnimation.Value()->IsPlaying()) << "the pop-up's clip ran to its end on real time";
    EXPECT_FLOAT_EQ(Settings()->openAnimation.Value()->transform()->LocalScale().x, 1.0f);

    CloseSettings();
    EXPECT_FALSE(IsOpen(Settings()));
    EXPECT_FALSE(Find<LevelPause>()->Paused());
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_NEAR(timer->TimeRemaining(), left - 0.5f, 0.05f) << "resumed with the same time left";
    EXPECT_GT(FixedTime(), physicsAt);
    // A new drag steers again (back, away from the fence it may have reached).
    Engine::ScriptedInput::Release(1, {540, 900});
    Step(2);
    Engine::ScriptedInput::Press(1, {540, 900});
    Step(2);
    Engine::ScriptedInput::Move(1, {540, 500});
    StepSeconds(0.6f);  // time to turn round: the slime was still running the other way
    const Engine::Vector3 resumedAt = slime->transform()->Position();
    StepSeconds(0.3f);
    EXPECT_GT(Engine::Vec3::Distance(slime->transform()->Position(), resumedAt), 0.1f) << "the slime runs again";

    // A second pause from the same screen is titled "Pause" again.
    TapOn(Find<GamePanel>()->settingsButton.Get());
    EXPECT_EQ(Settings()->titleText->Text(), "Pause");
    EXPECT_TRUE(Find<LevelPause>()->Paused());
    Engine::ScriptedInput::Release(1, {540, 500});
}

// A pop-up that pauses the level must show while the game time stands still.
TEST_F(SettingsTest, PopUpsThatPauseOpenFullyOnRealTime) {
    BootAndStart(4);
    auto* buy = Find<UI::BuyBonusPanel>();
    ASSERT_NE(buy, nullptr);
    ASSERT_TRUE(buy->Open(Data::BoosterType::Magnet)) << log.Dump();
    StepSeconds(0.5f);
    EXPECT_TRUE(Find<LevelPause>()->Paused());
    EXPECT_FLOAT_EQ(buy->popup->Alpha(), 1.0f) << "the buy pop-up is visible";
    EXPECT_FLOAT_EQ(buy->popup->transform()->LocalScale().x, 1.0f);
    buy->Close();
    StepSeconds(0.5f);
    EXPECT_FALSE(Find<LevelPause>()->Paused());

    TapOn(Find<GamePanel>()->settingsButton.Get());
    StepSeconds(0.5f);
    auto* card = Settings()->openAnimation.Value().Get();
    EXPECT_FLOAT_EQ(card->GetComponent<Engine::CanvasGroup>()->Alpha(), 1.0f) << "the settings card is visible";
    EXPECT_FLOAT_EQ(card->transform()->LocalScale().x, 1.0f);
}

TEST_F(SettingsTest, PausesNestAndAStrayFinishIsIgnored) {
    ASSERT_TRUE(Boot());
    auto* pause = Find<LevelPause>();
    using Scripts::Events::LevelEventBus;
    using Scripts::Events::LevelEventType;
    LevelEventBus::Publish(LevelEventType::PauseFinished);
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    LevelEventBus::Publish(LevelEventType::PauseStarted);
    LevelEventBus::Publish(LevelEventType::PauseStarted);
    LevelEventBus::Publish(LevelEventType::PauseFinished);
    EXPECT_TRUE(pause->Paused());
    EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
    // A reload from the pause (the debug screen) goes through and gives the time scale back.
    Controller()->ReloadScene(1);
    ASSERT_TRUE(WaitForGameScene()) << "the loading screen runs on real time";
    EXPECT_EQ(Engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Find<LevelPause>()->Paused());
}

// ---- switches ----------------------------------------------------------------------------

TEST_F(SettingsTest, SwitchesShowTheStoreAndWriteThroughAtOnce) {
    Engine::PreferenceStore::SetFloat(Prefs::SoundVolume, 0.4f);
    Engine::PreferenceStore::SetFloat(Prefs::MusicVolume, 1.0f);
    ASSERT_TRUE(Boot());
    auto* audio = AudioManager::I();
    EXPECT_EQ(audio->LoopingMusic().size(), 1u) << "the background music plays";
    TapOn(Main()->settingButton.Get());
    SettingsPanel* s = Settings();
    ASSERT_TRUE(IsOpen(s));
    EXPECT_TRUE(s->sound->IsOn()) << "0.4 shows as on";
    EXPECT_EQ(Prefs::GetSoundVolume(), 0.4f) << "showing it stores nothing";
    EXPECT_EQ(s->version->Text(), std::string("Version: ") + Engine::Application::Version());

    TapOn(s->sound.Get());
    EXPECT_EQ(Prefs::GetSoundVolume(), 0.0f);
    EXPECT_TRUE(audio->SoundOff());
    TapOn(s->sound.Get());
    EXPECT_EQ(Prefs::GetSoundVolume(), 1.0f) << "on again is 1, not the old 0.4";

    TapOn(s->music.Get());
    EXPECT_EQ(Prefs::GetMusicVolume(), 0.0f);
    EXPECT_TRUE(audio->LoopingMusic().empty()) << "the music stops at once";
    TapOn(s->music.Get());
    EXPECT_EQ(audio->LoopingMusic().size(), 1u) << "and starts again at once";

    TapOn(s->vibration.Get());
    EXPECT_FALSE(Prefs::IsVibrationOn());
    TapOn(s->dynamicJoystick.Get());
    EXPECT_FALSE(Prefs::IsDynamicJoystickOn());
    EXPECT_FALSE(s->batterySaver->IsOn()) << "the battery saver starts off";
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
    TapOn(s->batterySaver.Get());
    EXPECT_TRUE(Prefs::IsBatterySaverOn());
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 30) << "the frame rate halves at once";
    TapOn(s->batterySaver.Get());
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
    // The switches read at a glance: the knob has slid left and says OFF.
    StepSeconds(0.3f);
    auto* look = s->vibration->GetComponent<UI::ToggleSwitch>();
    EXPECT_EQ(look->Position(), 0.0f);
    EXPECT_EQ(look->stateText->Text(), "OFF");

    // Closing and opening again reads the store again; the listeners are not doubled.
    CloseSettings();
    TapOn(Main()->settingButton.Get());
    EXPECT_FALSE(s->vibration->IsOn());
    EXPECT_TRUE(s->music->IsOn());
    EXPECT_EQ(s->sound->onValueChanged.ListenerCount(), 1u);
}

// A finger on a volume slider sets that volume at once; the switch silences it and gives the
// slider's level back; the level is kept while off and shown again on the next opening.
TEST_F(SettingsTest, VolumeSlidersSetTheLevelTheSwitchesSilenceAndRestore) {
    ASSERT_TRUE(Boot());
    TapOn(Main()->settingButton.Get());
    SettingsPanel* s = Settings();
    ASSERT_TRUE(IsOpen(s));
    ASSERT_TRUE(s->musicLevel && s->soundLevel);
    EXPECT_EQ(s->musicLevel->Value(), 1.0f) << "never set: full";

    TapOn(s->musicLevel.Get());  // the middle of the track
    const float half = Prefs::MinLevel + (1.0f - Prefs::MinLevel) * 0.5f;
    EXPECT_NEAR(Prefs::GetMusicLevel(), half, 0.02f);
    EXPECT_NEAR(Prefs::GetMusicVolume(), half, 0.02f) << "the volume follows at once";
    EXPECT_EQ(Prefs::GetSoundVolume(), 1.0f) << "the other slider is untouched";

    TapOn(s->music.Get());
    EXPECT_EQ(Prefs::GetMusicVolume(), 0.0f);
    EXPECT_NEAR(Prefs::GetMusicLevel(), half, 0.02f) << "the level is kept while off";
    TapOn(s->music.Get());
    EXPECT_NEAR(Prefs::GetMusicVolume(), half, 0.02f) << "on again at the slider's level";

    // Slid to the far left while off: the level is the quietest, the sound stays off.
    TapOn(s->sound.Get());
    s->soundLevel->SetValue(0.0f);
    EXPECT_EQ(Prefs::GetSoundLevel(), Prefs::MinLevel);
    EXPECT_EQ(Prefs::GetSoundVolume(), 0.0f);

    CloseSettings();
    TapOn(Main()->settingButton.Get());
    EXPECT_NEAR(s->musicLevel->Value(), half, 0.02f);
    EXPECT_EQ(s->soundLevel->Value(), Prefs::MinLevel);
    EXPECT_FALSE(s->sound->IsOn());
}

// The first process changes the settings through the pop-up and ends; a new process, on the
// same data folder, finds them.
TEST_F(SettingsTest, SettingsSurviveARestartOfTheProcess) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        bool ok = Boot();
        TapOn(Main()->settingButton.Get());
        SettingsPanel* s = Settings();
        ok = ok && IsOpen(s);
        if (ok) {
            TapOn(s->music.Get());
            TapOn(s->vibration.Get());
            TapOn(s->dynamicJoystick.Get());
            TapOn(s->batterySaver.Get());
        }
        _exit(ok && Prefs::GetMusicVolume() == 0.0f ? 0 : 1);  // no shutdown: the flush at each set must do
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the first process failed";

    ASSERT_TRUE(Boot());
    EXPECT_EQ(Prefs::GetMusicVolume(), 0.0f);
    EXPECT_EQ(Prefs::GetSoundVolume(), 1.0f);
    EXPECT_FALSE(Prefs::IsVibrationOn());
    EXPECT_FALSE(Prefs::IsDynamicJoystickOn());
    EXPECT_EQ(Engine::Application::TargetFrameRate(), Prefs::BatterySaverFrameRate) << "the battery saver stays on";
    EXPECT_TRUE(AudioManager::I()->LoopingMusic().empty()) << "no music on the next launch";
    TapOn(Main()->settingButton.Get());
    EXPECT_FALSE(Settings()->music->IsOn());
    EXPECT_FALSE(Settings()->vibration->IsOn());
    EXPECT_FALSE(Settings()->dynamicJoystick->IsOn());
    EXPECT_TRUE(Settings()->sound->IsOn());
}

// ---- wallet ------------------------------------------------------------------------------

TEST_F(SettingsTest, WalletStripShowsCoinsCountsUpAndClosesWhenALevelStarts) {
    ASSERT_TRUE(Boot());
    ASSERT_TRUE(IsOpen(Wallet()));
    EXPECT_EQ(WalletText(), "0");
    DebugPanelBase::AddMoney(250);
    Step(6);
    const int midway = std::stoi(WalletText());
    EXPECT_GT(midway, 0);
    EXPECT_LT(midway, 250) << "counting up, not jumping";
    StepSeconds(1.0f);
    EXPECT_EQ(WalletText(), "250");
    // Events of currencies without a label are not drawn (and do not crash).
    CurrencyEventBus::Publish(CurrencyEventType::GemsOnChange, {5, 5});
    CurrencyEventBus::Publish(CurrencyEventType::TicketsOnChange, {5, 5});

    // Closed: a change meanwhile is drawn at the next opening, at once.
    Wallet()->Close();
    DebugPanelBase::AddMoney(40);
    Wallet()->Open();
    EXPECT_EQ(WalletText(), "290");
    EXPECT_FALSE(Wallet()->moneyText.Value()->GetComponent<UI::CountingLabel>()->Counting());

    TapOn(Find<StartControl>()->transform()->Find("PlayButton"));
    EXPECT_FALSE(IsOpen(Wallet())) << "closed when the level starts";
}

// The strip for other screens' headers follows the coins on its own.
TEST_F(SettingsTest, WalletStripWidgetShowsTheBalanceAndCountsToEachChange) {
    ASSERT_TRUE(Boot());
    DebugPanelBase::AddMoney(120);
    auto strip = Engine::Resources::Load<Engine::Template>("UI/Widgets/WalletStrip");
    ASSERT_TRUE(strip) << log.Dump();
    Engine::GameObject* header = Engine::Instantiate(strip->Root(), Main()->transform(), false);
    Step(1);
    auto* money = header->transform()->Find("MoneyText")->gameObject()->GetComponent<Engine::Label>();
    EXPECT_EQ(money->Text(), "120");
    DebugPanelBase::AddMoney(-100);
    Step(6);
    EXPECT_GT(std::stoi(money->Text()), 20) << "counting down";
    StepSeconds(1.0f);
    EXPECT_EQ(money->Text(), "20");
}

// ---- debug screen and keys -----------------------------------------------------------------

TEST_F(SettingsTest, DebugScreenSetsBoostersClampedAndAddsCoins) {
    ASSERT_TRUE(BootWithDebugTools());
    OpenDebugScreen();
    Engine::SaveStore::Save("Magnet", 9);
    TapOn(Debug()->boostersButton.Get());
    const char* keys[] = {"Enlarge", "Magnet", "Compass", "Freeze"};
    for (const char* key : keys) EXPECT_EQ(Engine::SaveStore::Load(key, -1), Debug()->boosterCount) << key;
    DebugPanel::AddBoosters(3);
    for (const char* key : keys) EXPECT_EQ(Engine::SaveStore::Load(key, -1), 3) << key;
    DebugPanel::AddBoosters(-4);
    for (const char* key : keys) EXPECT_EQ(Engine::SaveStore::Load(key, -1), 0) << key;
    TapOn(Debug()->addMoneyButton.Get());
    EXPECT_EQ(Money(), 1000);
    // The frame-rate readout, off as authored, shows on its switch.
    auto* quality = Find<Core::QualityManager>();
    EXPECT_FALSE(quality->fpsText->gameObject()->activeSelf());
    TapOn(Debug()->fpsToggle.Get());
    Step(2);
    EXPECT_TRUE(quality->fpsText->gameObject()->activeInHierarchy());
    EXPECT_NE(quality->fpsText->Text().find(" FPS"), std::string::npos) << quality->fpsText->Text();
}

TEST_F(SettingsTest, SwitchLevelAcceptsWholePositiveNumbersAndWrapsAboveTwenty) {
    ASSERT_TRUE(BootWithDebugTools());
    OpenDebugScreen();
    for (const char* bad : {"0", "abc", "-3", "", "1.5", "12x"}) EXPECT_FALSE(SwitchLevelTo(bad)) << bad;
    EXPECT_TRUE(IsOpen(Debug()));

    struct Case {
        const char* typed;
        int content, shown;
    };
    // (The wrap itself is tabled in ContentLevel; each case here is a scene reload.)
    for (const Case& c : {Case{"15", 15, 15}, Case{" 25 ", 14, 25}}) {
        if (!IsOpen(Debug())) OpenDebugScreen();
        ASSERT_TRUE(SwitchLevelTo(c.typed)) << c.typed;
        // What a completion still in flight writes after the request is overwritten.
        SaveLevel(3, 3);
        ASSERT_TRUE(WaitForGameScene()) << c.typed;
        EXPECT_EQ(Spawner()->LevelNumber(), c.content) << c.typed;
        EXPECT_EQ(Spawner()->DisplayLevelNumber(), c.shown) << c.typed;
        EXPECT_EQ(Main()->levelText->Text(), "Level " + std::to_string(c.shown));
    }
}

TEST_F(SettingsTest, ResetAndTheRKeyBringBackTheFirstLaunch) {
    for (bool key : {false, true}) {
        if (!Main()) {
            ASSERT_TRUE(BootWithDebugTools());
        }
        DebugPanelBase::AddMoney(500);
        SaveLevel(12, 30);
        Prefs::SetVibration(false);
        Prefs::SetMusicVolume(0);
        ASSERT_FALSE(Prefs::IsVibrationOn());
        if (key) {
            Engine::ScriptedInput::KeyPress("r");
            Step(1);
        } else {
            OpenDebugScreen();
            TapOn(Debug()->resetButton.Get());
        }
        ASSERT_TRUE(Controller()->IsLoading());
        SaveLevel(12, 30);  // a late save of the old scene
        ASSERT_TRUE(WaitForGameScene());
        EXPECT_EQ(Spawner()->LevelNumber(), 1) << "key " << key;
        EXPECT_EQ(Spawner()->DisplayLevelNumber(), 1);
        EXPECT_EQ(Money(), 0);
        EXPECT_TRUE(Prefs::IsVibrationOn()) << "the cached switch is forgotten too";
        EXPECT_EQ(Prefs::GetMusicVolume(), 1.0f);
        EXPECT_EQ(AudioManager::I()->LoopingMusic().size(), 1u);
    }
}

TEST_F(SettingsTest, WithoutDebugToolsThereIsNoWayToTheDebugScreen) {
    ASSERT_TRUE(Boot());
    Engine::Application::SetDebugBuild(false);
    TapOn(Main()->settingButton.Get());
    StepSeconds(0.4f);
    EXPECT_FALSE(Find<DebugButton>()->gameObject()->activeInHierarchy());
    Manager().Open<DebugPanel>();
    EXPECT_FALSE(IsOpen(Debug()));
    SaveLevel(7, 7);
    Engine::ScriptedInput::KeyPress("r");
    Step(2);
    EXPECT_FALSE(Controller()->IsLoading());
    EXPECT_EQ(SavedLevel(), 7);
}

// ---- quality -------------------------------------------------------------------------------

// The first launch runs at a forced 20 frames per second: quality 0 is chosen and stored; the
// next launch (a new process) starts at 0 and does not decide again.
TEST_F(SettingsTest, ASlowFirstLaunchStoresQualityZeroForEveryLaterLaunch) {
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        bool ok = Boot();
        ok = ok && Engine::QualitySettings::GetQualityLevel() == 1;
        Step(240, 1.0f / 20.0f);  // 5 s before the test, 5 s of measuring, some to spare
        ok = ok && Engine::QualitySettings::GetQualityLevel() == 0;
        _exit(ok ? 0 : 1);
    }
    int status = 0;
    waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the slow first launch did not choose 0";
    EXPECT_EQ(Engine::PreferenceStore::GetInt(Core::QualityManager::QualityKey, -1), 0);
    EXPECT_EQ(Engine::PreferenceStore::GetInt("QualityTestDone", -1), 1);

    ASSERT_TRUE(Boot());
    EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(Engine::QualitySettings::VSyncCount(), 0);
    EXPECT_FALSE(Core::QualityManager::IsFirstLaunch());
    Step(700);  // a measurement at 60 frames per second changes nothing now
    EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 0);
    EXPECT_NEAR(Find<Core::QualityManager>()->AverageFps(), 60.0f, 1.0f);
}

TEST_F(SettingsTest, AFastFirstLaunchKeepsTheDefaultQualityAndWritesNoChoice) {
    ASSERT_TRUE(Boot());
    Step(11 * 60);
    EXPECT_EQ(Engine::QualitySettings::GetQualityLevel(), 1);
    EXPECT_FALSE(Engine::PreferenceStore::HasKey(Core::QualityManager::QualityKey));
    EXPECT_TRUE(Engine::PreferenceStore::HasKey("QualityTestDone"));
    EXPECT_TRUE(Find<Core::QualityManager>()->IsTesting()) << "the second measurement follows at once";
}
