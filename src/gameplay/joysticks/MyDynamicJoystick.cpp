#include "gameplay/joysticks/MyDynamicJoystick.h"

#include "core/events/EventBuses.h"
#include "core/settings/Comfort.h"
#include "core/settings/Prefs.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "gameplay/LevelLink.h"

namespace Gameplay {

using namespace Scripts::Events;

SLURP_COMPONENT(MyDynamicJoystick, "MyDynamicJoystick");

void MyDynamicJoystick::VisitFields(Engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    Engine::Field(v, "floatingJoystick", floatingJoystick);
    Engine::Field(v, "dynamicJoystick", dynamicJoystick);
    Engine::Field(v, "keyboardSteering", keyboardSteering);
}

void MyDynamicJoystick::Awake() {
    Singleton::Awake();
    MakeLive(Scripts::Core::Prefs::IsDynamicJoystickOn());
    PrefsEventBus::Subscribe(PrefsEventType::OnDynamicJoystickChanged, {this, &MyDynamicJoystick::OnJoystickChanged});
    PrefsEventBus::Subscribe(PrefsEventType::OnComfortChanged, {this, &MyDynamicJoystick::OnComfortChanged});
    LevelEventBus::Subscribe(LevelEventType::LevelStarted, {this, &MyDynamicJoystick::LevelStarted});
    LevelEventBus::Subscribe(LevelEventType::TargetsCompleted, {this, &MyDynamicJoystick::DisableJoystick});
    LevelEventBus::Subscribe(LevelEventType::LevelLost, {this, &MyDynamicJoystick::DisableJoystick});
    _subscribed = true;
}

void MyDynamicJoystick::OnDestroy() {
    if (!_subscribed) return;
    PrefsEventBus::Unsubscribe(PrefsEventType::OnDynamicJoystickChanged, {this, &MyDynamicJoystick::OnJoystickChanged});
    PrefsEventBus::Unsubscribe(PrefsEventType::OnComfortChanged, {this, &MyDynamicJoystick::OnComfortChanged});
    LevelEventBus::Unsubscribe(LevelEventType::LevelStarted, {this, &MyDynamicJoystick::LevelStarted});
    LevelEventBus::Unsubscribe(LevelEventType::TargetsCompleted, {this, &MyDynamicJoystick::DisableJoystick});
    LevelEventBus::Unsubscribe(LevelEventType::LevelLost, {this, &MyDynamicJoystick::DisableJoystick});
}

void MyDynamicJoystick::MakeLive(bool dynamic) {
    Engine::Joystick* previous = _joystick.Get();
    if (dynamic) _joystick = dynamicJoystick.Get();
    else _joystick = floatingJoystick.Get();
    if (previous && previous != _joystick.Get()) previous->SetExternalInput(Engine::Vector2(0.0f));
    if (dynamicJoystick) dynamicJoystick->gameObject()->SetActive(dynamic);
    if (floatingJoystick) floatingJoystick->gameObject()->SetActive(!dynamic);
    ApplyKind();
}

// The floating control serves both kinds that do not follow the thumb: floating (it appears
// where the thumb lands) and fixed (it rests at its authored spot, mirrored for left-handed play).
void MyDynamicJoystick::ApplyKind() {
    using Scripts::Core::Comfort;
    using Scripts::Core::JoystickKind;
    if (!floatingJoystick) return;
    floatingJoystick->SetRestMirrored(Comfort::IsLeftHanded());
    floatingJoystick->SetFixedCentre(Comfort::GetJoystickKind() == JoystickKind::Fixed);
}

void MyDynamicJoystick::OnComfortChanged(float) { ApplyKind(); }

// The setting arrives as a float; any value other than zero selects the dynamic control.
void MyDynamicJoystick::OnJoystickChanged(float on) { MakeLive(on != 0.0f); }

void MyDynamicJoystick::LevelStarted() {
    if (!_joystick) return;
    _joystick->SetEnabled(true);
    _joystick->gameObject()->SetActive(true);
}

void MyDynamicJoystick::DisableJoystick() {
    if (!_joystick) return;
    // Touch and external input are dropped before the control is switched off, so no old direction
    // is waiting when LevelStarted shows it again.
    _joystick->Release();
    _joystick->SetExternalInput(Engine::Vector2(0.0f));
    _joystick->SetEnabled(false);
    _joystick->gameObject()->SetActive(false);
}

Engine::Vector2 MyDynamicJoystick::KeyboardDirection() {
    using Engine::Input;
    Engine::Vector2 d(0.0f);
    // Opposite keys cancel out: left with right gives 0, and if nothing else is held the gamepad
    // stick is read instead.
    if (Input::GetKey("left") || Input::GetKey("a")) d.x -= 1.0f;
    if (Input::GetKey("right") || Input::GetKey("d")) d.x += 1.0f;
    if (Input::GetKey("down") || Input::GetKey("s")) d.y -= 1.0f;
    if (Input::GetKey("up") || Input::GetKey("w")) d.y += 1.0f;
    // A game controller's stick steers by how far it is pushed.
    if (d == Engine::Vector2(0.0f)) d = Input::GamepadStick();
    return d;
}

void MyDynamicJoystick::Update() {
    if (!keyboardSteering || !_joystick) return;
    // Only a shown, enabled control steers: a hidden one must read zero. Keys write the
    // control's outside input only while they steer, and clear it once when let go.
    // While the countdown waits for the free booster the keys leave the stick alone too (the
    // slime would not move; the handle should not either).
    const bool live = _joystick->IsActiveAndEnabled() && !LevelLink::CountdownWaiting();
    const Engine::Vector2 keys = live ? KeyboardDirection() : Engine::Vector2(0.0f);
    if (keys != Engine::Vector2(0.0f) || _keyboardSteering) _joystick->SetExternalInput(keys);
    _keyboardSteering = keys != Engine::Vector2(0.0f);
}

}  // namespace Gameplay
