/*
 * Ties one joystick control to the level events: the start enables and shows it, while completed
 * targets or a loss release, clear and hide it. Awake changes nothing on the control itself, so
 * until the first event it stays as the scene has it. A missing control turns both handlers into
 * no-ops.
 */
#include "gameplay/joysticks/MyFloatingJoystick.h"

#include "core/events/EventBuses.h"
#include "engine/core/GameObject.h"

namespace Gameplay {

using namespace Scripts::Events;

SLURP_COMPONENT(MyFloatingJoystick, "MyFloatingJoystick");

void MyFloatingJoystick::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "joystick", joystick);
}

void MyFloatingJoystick::Awake() {
    LevelEventBus::Subscribe(LevelEventType::LevelStarted, {this, &MyFloatingJoystick::LevelStarted});
    LevelEventBus::Subscribe(LevelEventType::TargetsCompleted, {this, &MyFloatingJoystick::DisableJoystick});
    LevelEventBus::Subscribe(LevelEventType::LevelLost, {this, &MyFloatingJoystick::DisableJoystick});
    _subscribed = true;
}

void MyFloatingJoystick::OnDestroy() {
    // Without a run of Awake there is nothing to take off the bus.
    if (!_subscribed) return;
    LevelEventBus::Unsubscribe(LevelEventType::LevelStarted, {this, &MyFloatingJoystick::LevelStarted});
    LevelEventBus::Unsubscribe(LevelEventType::TargetsCompleted, {this, &MyFloatingJoystick::DisableJoystick});
    LevelEventBus::Unsubscribe(LevelEventType::LevelLost, {this, &MyFloatingJoystick::DisableJoystick});
}

void MyFloatingJoystick::LevelStarted() {
    if (!joystick) return;
    joystick->SetEnabled(true);
    joystick->gameObject()->SetActive(true);
}

void MyFloatingJoystick::DisableJoystick() {
    if (!joystick) return;
    // Input is dropped before the control is disabled, so no deflection carries over into the next
    // level.
    joystick->Release();
    joystick->SetExternalInput(Engine::Vector2(0.0f));
    joystick->SetEnabled(false);
    joystick->gameObject()->SetActive(false);
}

}  // namespace Gameplay
