// The live joystick: chosen by the setting, switched at once, shown and released with the level.
#include "GameplayFixture.h"
#include "core/events/EventBuses.h"
#include "core/settings/Prefs.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/joysticks/MyDynamicJoystick.h"
#include "gameplay/player/Player.h"

using namespace Gameplay;
using Scripts::Core::Prefs;
using Scripts::Events::LevelEventBus;
using Scripts::Events::LevelEventType;
using Slurp::Test::GameplayTest;

// There is no SetUp here: each test calls BuildScene itself, because the stored setting may have
// to be written before the scene wakes.
class JoystickTest : public GameplayTest {};

TEST_F(JoystickTest, FirstLaunchMakesTheDynamicJoystickLive) {
    BuildScene();
    MyDynamicJoystick* sticks = Sticks();
    EXPECT_EQ(sticks->Joystick(), sticks->dynamicJoystick.Get());
    EXPECT_TRUE(sticks->dynamicJoystick->gameObject()->activeSelf());
    EXPECT_FALSE(sticks->floatingJoystick->gameObject()->activeSelf());
}

// Writing the setting before BuildScene tests the choice made at start-up, not the switch in a
// running scene.
TEST_F(JoystickTest, StoredSettingOffMakesTheFloatingOneLive) {
    Prefs::SetDynamicJoystick(false);
    BuildScene();
    EXPECT_EQ(Sticks()->Joystick(), Sticks()->floatingJoystick.Get());
    EXPECT_FALSE(Sticks()->dynamicJoystick->gameObject()->activeSelf());
}

TEST_F(JoystickTest, SwitchingMidLevelHandsTheSlimeTheOtherControl) {
    BuildScene();
    LevelEventBus::Publish(LevelEventType::LevelStarted);
    Prefs::SetDynamicJoystick(false);  // published on the settings bus
    MyDynamicJoystick* sticks = Sticks();
    EXPECT_EQ(sticks->Joystick(), sticks->floatingJoystick.Get());
    EXPECT_FALSE(sticks->dynamicJoystick->gameObject()->activeSelf());
    EXPECT_TRUE(sticks->floatingJoystick->gameObject()->activeSelf());
    // The two sticks are pushed along different axes, so one physics step shows which of them
    // steers. Reading the hidden stick would give velocity on x; the live one gives it on z.
    sticks->dynamicJoystick->SetExternalInput({1, 0});  // the hidden one no longer steers
    sticks->floatingJoystick->SetExternalInput({0, 1});
    StepFixed(1);
    const Engine::Vector3 v = Slime()->Body()->Velocity();
    EXPECT_NEAR(v.x, 0.0f, 1e-4f);
    EXPECT_GT(v.z, 1.0f);
}

TEST_F(JoystickTest, EndOfLevelReleasesAndHidesTheLiveControl) {
    BuildScene();
    LevelEventBus::Publish(LevelEventType::LevelStarted);
    Steer(1.0f, 0.0f);
    // The pointer is kept so that the checks after the end and after the restart concern the same
    // stick.
    Engine::Joystick* live = Sticks()->Joystick();
    LevelEventBus::Publish(LevelEventType::TargetsCompleted);
    // Steer left the horizontal axis at 1, so a zero here shows that the deflection was dropped
    // and not merely hidden with the object.
    EXPECT_FLOAT_EQ(live->Horizontal(), 0.0f);
    EXPECT_FLOAT_EQ(live->Vertical(), 0.0f);
    EXPECT_FALSE(live->gameObject()->activeSelf());
    EXPECT_FALSE(live->enabled());
    // A new start must undo both the inactive object and the disabled component.
    LevelEventBus::Publish(LevelEventType::LevelStarted);
    EXPECT_TRUE(live->gameObject()->activeSelf());
    EXPECT_TRUE(live->enabled());
}
