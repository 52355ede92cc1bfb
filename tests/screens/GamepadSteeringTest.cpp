// A game controller in the authored game: start opens the pause, south presses the focused
// main button, the left stick steers the slime through the same joystick the touch uses.
#include "GameSceneFixture.h"
#include "engine/input/InputSystem.h"
#include "gameplay/player/Player.h"
#include "hud/boosters/CounterButtonBase.h"
#include "hud/offers/BuyBonusPanel.h"
#include "hud/timer/BoostPanel.h"
#include "screens/GamePanel.h"
#include "screens/SettingsPanel.h"
#include "screens/StartControl.h"

namespace {

// Adds nothing to the fixture. Each test goes through the same steps: save level 4, boot, tap the
// play button, then feed the gamepad input under test.
class GamepadSteeringTest : public Slurp::Test::GameSceneTest {};

TEST_F(GamepadSteeringTest, TheStickSteersTheSlimeAndStartPauses) {
    // Written before Boot, because the data folder is empty at this point and the booted game
    // takes its level from the save.
    SaveLevel(4, 4);
    ASSERT_TRUE(Boot()) << log.Dump();
    TapOn(Find<Panels::StartControl>()->transform()->Find("PlayButton"));
    ASSERT_TRUE(IsOpen(Find<Panels::GamePanel>())) << log.Dump();
    auto* slime = Find<Gameplay::Player>();
    StepSeconds(0.5f);
    // Taken half a second into play, so that only movement from here on counts.
    const Engine::Vector3 at = slime->transform()->Position();
    // Set once and left alone: the 0.6 s that follow are 36 frames with the stick held.
    Engine::InputSystem::Current()->SetGamepadStick({0.0f, -1.0f});
    StepSeconds(0.6f);
    // A distance has no direction, so this proves that the slime moved, not which way.
    EXPECT_GT(Engine::Vec3::Distance(slime->transform()->Position(), at), 0.3f) << "the stick steers";
    Engine::InputSystem::Current()->SetGamepadStick({0.0f, 0.0f});

    // The pad's start button is Esc: the pause the pause button opens.
    Engine::InputSystem::Current()->Enqueue({Engine::InputEvent::Kind::KeyDown, 0, {}, "escape"});
    // The key is only queued above; frames must run before the game sees it.
    Step(2);
    auto* settings = Find<Scripts::UI::Panels::SettingsPanel>();
    ASSERT_TRUE(IsOpen(settings));
    // The title is checked as well, because an open settings panel alone does not show that it
    // opened as the pause.
    EXPECT_EQ(settings->titleText->Text(), "Pause");
}

TEST_F(GamepadSteeringTest, TheLeftShoulderPressesTheFirstBoosterOnOffer) {
    SaveLevel(4, 4);
    ASSERT_TRUE(Boot()) << log.Dump();
    ClaimGrantIfShown();
    TapOn(Find<Panels::StartControl>()->transform()->Find("PlayButton"));
    ASSERT_TRUE(IsOpen(Find<Panels::GamePanel>())) << log.Dump();
    StepSeconds(0.5f);
    UI::CounterButtonBase* first = nullptr;
    // The list order decides which booster counts as first. The cast skips empty entries and
    // buttons of other types, and the test on `first` keeps later matches from replacing it.
    for (auto& ref : Find<UI::BoostPanel>()->buttons)
        if (auto* b = dynamic_cast<UI::CounterButtonBase*>(ref.Get());
            !first && b && b->gameObject()->activeInHierarchy() && !b->IsLocked())
            first = b;
    ASSERT_NE(first, nullptr) << "level 4 offers a booster";
    // Together with the next check this rules out both accepted outcomes beforehand, so the final
    // either-or can only become true through the shoulder button.
    ASSERT_FALSE(first->TimerIsActive());
    ASSERT_FALSE(IsOpen(Find<UI::BuyBonusPanel>()));
    Engine::InputSystem::Current()->Enqueue({Engine::InputEvent::Kind::KeyDown, 0, {}, "gamepad left shoulder"});
    Step(3);
    EXPECT_TRUE(first->TimerIsActive() || IsOpen(Find<UI::BuyBonusPanel>())) << "used, or offered for sale as a tap does";
}

}  // namespace
