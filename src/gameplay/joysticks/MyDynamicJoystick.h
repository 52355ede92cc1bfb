#pragma once
// Keeps exactly one of the scene's two joystick controls live, chosen by the dynamic-joystick
// setting (switchable at any time, also mid-level), shows it when the level starts and
// releases and hides it when the level ends. The slime reads Joystick() every physics step.
//
// On the desktop the arrow keys and WASD steer too: they are fed into the live control.
#include "core/services/Singleton.h"
#include "engine/ui/Joystick.h"

namespace Gameplay {

class MyDynamicJoystick : public Scripts::Core::Singleton<MyDynamicJoystick> {
public:
    MyDynamicJoystick() = default;

    Engine::Ref<Engine::FloatingJoystick> floatingJoystick;  // live when the setting is off
    Engine::Ref<Engine::DynamicJoystick> dynamicJoystick;    // live when the setting is on
    bool keyboardSteering = true;                            // arrow keys / WASD feed the live control

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // The live control; null when the scene has neither.
    Engine::Joystick* Joystick() const { return _joystick.Get(); }
    void OnJoystickChanged(float on);
    // The kind, size or sensitivity setting changed.
    void OnComfortChanged(float value);
    void LevelStarted();
    void DisableJoystick();

    // -1..1 per axis from the arrow keys and WASD (x right, y up).
    static Engine::Vector2 KeyboardDirection();

private:
    void MakeLive(bool dynamic);
    void ApplyKind();

    Engine::Ref<Engine::Joystick> _joystick;
    bool _subscribed{};
    bool _keyboardSteering{};  // the keys fed the control last frame
};

}  // namespace Gameplay
