#pragma once
// Shows one floating joystick control when the level starts and releases and hides it when the
// level ends. (No setting involved; MyDynamicJoystick is what the slime reads.)
#include "engine/core/Component.h"
#include "engine/ui/Joystick.h"

namespace Gameplay {

class MyFloatingJoystick : public Engine::Behaviour {
public:
    Engine::Ref<Engine::FloatingJoystick> joystick;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void LevelStarted();
    void DisableJoystick();

private:
    bool _subscribed = false;
};

}  // namespace Gameplay
