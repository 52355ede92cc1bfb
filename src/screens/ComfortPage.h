#pragma once
// The settings' second page, "Controls & comfort": joystick kind, stick size and sensitivity,
// left-handed layout, text size, reduced motion and relaxed mode. Every opening reads the
// stored values; every change is stored at once (Comfort) and the game follows while the page
// is still open.
#include "engine/core/Component.h"
#include "engine/ui/Toggle.h"
#include "screens/ChoiceButton.h"

namespace UI {

class ComfortPage : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<ChoiceButton> joystickKind;
    Engine::Ref<ChoiceButton> joystickSize;
    Engine::Ref<ChoiceButton> sensitivity;
    Engine::Ref<ChoiceButton> textSize;
    Engine::Ref<Engine::Toggle> leftHanded;
    Engine::Ref<Engine::Toggle> reducedMotion;
    Engine::Ref<Engine::Toggle> relaxedMode;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    void OnLeftHanded(bool on);
    void OnReducedMotion(bool on);
    void OnRelaxedMode(bool on);

private:
    void RemoveListeners();
};

}  // namespace UI
