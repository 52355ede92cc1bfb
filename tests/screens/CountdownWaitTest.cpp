// While the countdown waits for the free booster on offer, nothing steers the slime: touch,
// mouse, keys and the game controller alike. Once the offer is used, every one of them does.
#include <functional>
#include <string>

#include "GameSceneFixture.h"
#include "engine/input/InputSystem.h"
#include "engine/ui/Joystick.h"
#include "gameplay/joysticks/MyDynamicJoystick.h"
#include "gameplay/player/Player.h"
#include "hud/boosters/CounterButtonBase.h"
#include "hud/timer/BoostPanel.h"
#include "hud/timer/TimerPanel.h"
#include "screens/GamePanel.h"
#include "screens/StartControl.h"

namespace {

using Engine::ScriptedInput;
using Engine::Vector2;

class CountdownWaitTest : public Slurp::Test::GameSceneTest {
protected:
    // The centre of the live joystick's area, where a thumb lands.
    Vector2 StickCentre() {
        Engine::Joystick* stick = Find<Gameplay::MyDynamicJoystick>()->Joystick();
        return CentreOf(stick);
    }
    struct Path {
        const char* name;
        std::function<void(CountdownWaitTest&)> hold, release;
    };
    static std::vector<Path> Paths() {
        return {
            {"keys", [](CountdownWaitTest&) { ScriptedInput::KeyDown("right"); }, [](CountdownWaitTest&) { ScriptedInput::KeyUp("right"); }},
            {"game controller", [](CountdownWaitTest&) { Engine::InputSystem::Current()->SetGamepadStick({1.0f, 0.0f}); },
             [](CountdownWaitTest&) { Engine::InputSystem::Current()->SetGamepadStick({0.0f, 0.0f}); }},
            {"touch",
             [](CountdownWaitTest& t) {
                 const Vector2 at = t.StickCentre();
                 ScriptedInput::Press(5, at);
                 t.Step(2);
                 ScriptedInput::Move(5, at + Vector2(80.0f, 0.0f));
             },
             [](CountdownWaitTest& t) { ScriptedInput::Release(5, t.StickCentre() + Vector2(80.0f, 0.0f)); }},
            {"mouse",
             [](CountdownWaitTest& t) {
                 const Vector2 at = t.StickCentre();
                 ScriptedInput::MouseDown(0, at);
                 t.Step(2);
                 ScriptedInput::MouseMove(at + Vector2(80.0f, 0.0f));
             },
             [](CountdownWaitTest& t) { ScriptedInput::MouseUp(0, t.StickCentre() + Vector2(80.0f, 0.0f)); }},
        };
    }
    // How far the slime goes in a second of steering along `path`.
    float Moved(const Path& path) {
        auto* slime = Find<Gameplay::Player>();
        const Engine::Vector3 at = slime->transform()->Position();
        path.hold(*this);
        StepSeconds(1.0f);
        const float d = Engine::Vec3::Distance(slime->transform()->Position(), at);
        path.release(*this);
        StepSeconds(1.0f);  // coasts to a stop
        // Back where it started, so that every path has the same open ground ahead.
        slime->Body()->SetVelocity(Engine::Vector3(0.0f));
        slime->transform()->SetPosition(at);
        Step(2);
        return d;
    }
};

TEST_F(CountdownWaitTest, NoInputSteersUntilTheFreeBoosterIsUsed) {
    SaveLevel(3, 3);  // the free Enlarge
    ASSERT_TRUE(Boot()) << log.Dump();
    ClaimGrantIfShown();
    TapOn(Find<Panels::StartControl>()->transform()->Find("PlayButton"));
    ASSERT_TRUE(IsOpen(Find<Panels::GamePanel>())) << log.Dump();
    StepSeconds(0.5f);
    auto* timer = Find<UI::TimerPanel>();
    UI::CounterButtonBase* offer = nullptr;
    for (auto& ref : Find<UI::BoostPanel>()->buttons)
        if (auto* b = dynamic_cast<UI::CounterButtonBase*>(ref.Get()); b && b->IsFree()) offer = b;
    ASSERT_NE(offer, nullptr) << "level 3 offers its booster free";
    for (const Path& path : Paths()) {
        SCOPED_TRACE(path.name);
        EXPECT_LT(Moved(path), 0.05f) << "steered while the countdown waits";
        EXPECT_FLOAT_EQ(timer->TimeRemaining(), timer->Duration());
    }
    TapOn(offer);
    ASSERT_TRUE(timer->Started());
    StepSeconds(1.5f);  // the Enlarge growth
    for (const Path& path : Paths()) {
        SCOPED_TRACE(path.name);
        EXPECT_GT(Moved(path), 1.0f) << "does not steer once the countdown runs";
    }
}

}  // namespace
