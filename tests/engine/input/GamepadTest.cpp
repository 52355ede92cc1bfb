// A game controller through SDL's own virtual joystick: plugged in, its buttons arrive as the
// keys the game answers, its left stick as an analog direction with a dead zone, and pulling it
// out lets go of everything it held.
#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/input/InputSystem.h"
#include "support/TestEngine.h"

namespace {

using Engine::Input;

class GamepadTest : public Slurp::Test::EngineTest {
protected:
    void SetUp() override {
        // Set before SDL starts, so that SDL leaves the process's signal handling alone.
        SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
        // A fatal failure here skips the test body but not TearDown, which is why index and stick
        // start out as "nothing to release".
        ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
        SDL_VirtualJoystickDesc d{};
        d.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        d.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        // Declaring every controller axis and button lets the tests use the controller constants
        // directly as virtual indices.
        d.naxes = SDL_CONTROLLER_AXIS_MAX;
        d.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
        d.name = "Slurp test pad";
        index = SDL_JoystickAttachVirtualEx(&d);
        ASSERT_GE(index, 0) << SDL_GetError();
        stick = SDL_JoystickOpen(index);
        ASSERT_NE(stick, nullptr) << SDL_GetError();
        // Lets the input layer handle the arrival of the device before the test body begins.
        Frame();
    }
    // The stick is closed before its device is detached. One more frame then delivers the removal
    // while SDL and the engine still run, so the base teardown comes last.
    void TearDown() override {
        if (stick) SDL_JoystickClose(stick);
        if (index >= 0) SDL_JoystickDetachVirtual(index);
        Frame();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        EngineTest::TearDown();
    }
    // What the windowed runner does each frame: SDL's events to the input layer, then a step.
    void Frame() {
        // Values set on the virtual device turn into events at a joystick update, so this precedes
        // the polling; Step then builds the frame's input from them.
        SDL_JoystickUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) Engine::InputSystem::ProcessSdlEvent(&e);
        Step();
    }
    int index = -1;
    SDL_Joystick* stick = nullptr;
};

TEST_F(GamepadTest, ButtonsArriveAsTheGamesKeysAndTheStickSteersPastItsDeadZone) {
    EXPECT_TRUE(log.Contains("Game controller connected")) << log.Dump();
    const struct {
        SDL_GameControllerButton button;
        const char* key;
    } rows[] = {{SDL_CONTROLLER_BUTTON_A, "return"},
                {SDL_CONTROLLER_BUTTON_START, "escape"},
                {SDL_CONTROLLER_BUTTON_DPAD_LEFT, "left"},
                {SDL_CONTROLLER_BUTTON_DPAD_UP, "up"}};
    // Each row takes a button through three frames: pressed, still held, released. Letting go at
    // the end keeps the rows independent.
    for (const auto& row : rows) {
        SCOPED_TRACE(row.key);
        SDL_JoystickSetVirtualButton(stick, row.button, 1);
        Frame();
        EXPECT_TRUE(Input::GetKeyDown(row.key));
        Frame();
        EXPECT_TRUE(Input::GetKey(row.key));
        SDL_JoystickSetVirtualButton(stick, row.button, 0);
        Frame();
        EXPECT_TRUE(Input::GetKeyUp(row.key));
    }

    // 3000 of 32767 is about 0.09 of full travel, and the result must be exactly zero.
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 3000);  // resting thumb: inside the dead zone
    Frame();
    EXPECT_EQ(Input::GamepadStick().x, 0.0f);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, -32768);  // SDL's up is negative
    Frame();
    // Both axes at full travel would have length 1.41; limited to 1, each part is 1 / 1.414 =
    // 0.707. Y comes out positive, so up is positive for the game.
    EXPECT_NEAR(Input::GamepadStick().x, 0.707f, 0.02f);
    EXPECT_NEAR(Input::GamepadStick().y, 0.707f, 0.02f);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTY, 0);
    Frame();
    EXPECT_NEAR(Input::GamepadStick().x, 1.0f, 1e-3f);
    EXPECT_NEAR(Input::GamepadStick().y, 0.0f, 1e-3f);
}

TEST_F(GamepadTest, PullingThePadOutLetsGoOfItsStickAndButtons) {
    SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_DPAD_RIGHT, 1);
    SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    Frame();
    // Fatal checks: without a held key and a deflected stick, the release below would prove
    // nothing.
    ASSERT_TRUE(Input::GetKey("right"));
    ASSERT_LT(Input::GamepadStick().x, -0.9f);
    SDL_JoystickClose(stick);
    // Cleared together with index so that TearDown does not close or detach a second time.
    stick = nullptr;
    SDL_JoystickDetachVirtual(index);
    index = -1;
    // One frame takes in the removal, and a second lets the release frame pass before the state is
    // read.
    Frame();
    Frame();
    EXPECT_FALSE(Input::GetKey("right"));
    EXPECT_EQ(Input::GamepadStick().x, 0.0f);
    EXPECT_TRUE(log.Contains("Game controller disconnected")) << log.Dump();
}

}  // namespace
