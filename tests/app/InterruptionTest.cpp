// The app leaving the player's hands mid-level (focus lost, minimised, hidden, sent to the
// background, low memory), as the headless runner's --simulate option delivers it: the level
// pauses on its pause screen, what is pending is saved, nothing moves until the player resumes.
#include <string>
#include <vector>

#include "app/AppOptions.h"
#include "app/Interruptions.h"
#include "app/SimulatedEvents.h"
#include "core/saves/NewSaveManager.h"
#include "engine/core/Time.h"
#include "gameplay/player/Player.h"
#include "hud/timer/TimerPanel.h"
#include "screens/GamePanel.h"
#include "screens/GameSceneFixture.h"
#include "screens/LevelPause.h"
#include "screens/SettingsPanel.h"
#include "screens/StartControl.h"

using Scripts::Core::ServiceLocator;
using Scripts::Core::Saves::NewSaveManager;
using Scripts::UI::Panels::SettingsPanel;

namespace {

class InterruptionTest : public Slurp::Test::GameSceneTest {
protected:
    void BootAndRun() {
        SaveLevel(4, 4);
        ASSERT_TRUE(Boot()) << log.Dump();
        TapOn(Find<Panels::StartControl>()->transform()->Find("PlayButton"));
        ASSERT_TRUE(IsOpen(Find<Panels::GamePanel>())) << log.Dump();
        // A finger drags on the joystick: the slime runs and the countdown goes.
        Engine::ScriptedInput::Press(1, {540, 500});
        Step(2);
        Engine::ScriptedInput::Move(1, {540, 900});
        StepSeconds(1.0f);
    }
    // The events of `--simulate events`, delivered from frame 0 on, one frame each.
    void Simulate(const std::string& events, int frames) {
        std::vector<std::string> args = {"slurp", "--headless", "--simulate", events};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        Slurp::App::AppOptions o = Slurp::App::ParseOptions(static_cast<int>(argv.size()), argv.data());
        ASSERT_TRUE(o.errors.empty()) << o.errors[0];
        for (int f = 0; f < frames; ++f) {
            Slurp::App::PushSimulatedEvents(o, f, nullptr);
            Step();
        }
    }
    static SettingsPanel* Settings() { return Find<SettingsPanel>(); }
};

TEST_F(InterruptionTest, EachInterruptionPausesTheLevelSavesAndHoldsItUntilThePlayerResumes) {
    BootAndRun();
    // One after the other in the same level, resumed by the player in between.
    for (const char* events :
         {"focuslost@0,focusgained@60", "minimize@0,restore@60", "hide@0,show@60", "background@0,foreground@60", "lowmemory@0"}) {
        SCOPED_TRACE(events);
        auto* slime = Find<Gameplay::Player>();
        auto* timer = Find<UI::TimerPanel>();
        ASSERT_TRUE(timer->Running());
        auto& saves = ServiceLocator::GetService<NewSaveManager>();
        saves.SaveGameDataDelayed();  // a save waiting on game time, which a pause stops
        ASSERT_TRUE(saves.SavePending());

        Simulate(events, 1);
        EXPECT_FALSE(saves.SavePending()) << "saved at once";
        EXPECT_TRUE(Find<Panels::LevelPause>()->Paused());
        ASSERT_TRUE(IsOpen(Settings()));
        EXPECT_EQ(Settings()->titleText->Text(), "Pause");
        const bool leaves = std::string(events) != "lowmemory@0";
        EXPECT_EQ(Engine::Application::IsFocused(), !leaves) << "audio holds while the app is away";
        const Engine::Vector3 at = slime->transform()->Position();
        const float left = timer->TimeRemaining();

        Simulate(events, 120);  // away, then back (the finger still on the glass)
        EXPECT_TRUE(Engine::Application::IsFocused());
        EXPECT_LT(Engine::Vec3::Distance(slime->transform()->Position(), at), 1e-4f) << "nothing moved";
        EXPECT_EQ(timer->TimeRemaining(), left);
        EXPECT_TRUE(IsOpen(Settings())) << "the pause screen waits for the player";

        TapOn(Settings()->closeButton.Get());
        StepSeconds(0.5f);
        EXPECT_FALSE(Find<Panels::LevelPause>()->Paused());
        EXPECT_LT(timer->TimeRemaining(), left) << "the countdown goes on once resumed";
    }
}

TEST_F(InterruptionTest, OutsideALevelNothingOpensAndASecondCauseKeepsTheAppAway) {
    ASSERT_TRUE(Boot()) << log.Dump();
    Simulate("focuslost@0,minimize@1,focusgained@2", 4);
    EXPECT_FALSE(IsOpen(Settings())) << "no level in play: the main screen stays";
    EXPECT_FALSE(Engine::Application::IsFocused()) << "still minimised";
    Simulate("restore@0", 1);
    EXPECT_TRUE(Engine::Application::IsFocused());
}

TEST(SimulateOption, NamesTheInterruptionsAndRefusesOthers) {
    for (const char* good : {"focuslost@3", "background@1,foreground@2", "lowmemory@0", "hide@0,show@1", "quit@9"}) {
        std::vector<std::string> args = {"slurp", "--simulate", good};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        EXPECT_TRUE(Slurp::App::ParseOptions(3, argv.data()).errors.empty()) << good;
    }
    for (const char* bad : {"sleep@3", "focus@1", "background", "@2", "lowmemory@-1", "quit, close@1"}) {
        std::vector<std::string> args = {"slurp", "--simulate", bad};
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        EXPECT_FALSE(Slurp::App::ParseOptions(3, argv.data()).errors.empty()) << bad;
    }
}

}  // namespace
