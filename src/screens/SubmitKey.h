#pragma once
// Space or Enter presses the screen's main button (play, continue, retry) on the keyboard, as a
// finger would: only while the button can be clicked and nothing covers it, i.e. the UI's
// top-most raycast target at the centre of `probe` is the button or one of its children (a
// pop-up over the screen, such as the pause, blocks it with its dim).
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace Panels {

class SubmitKey : public Engine::Behaviour {
public:
    // Authored; both default to this object's own.
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::RectTransform> probe;  // where the button is looked for on screen

    SubmitKey() = default;
    void VisitFields(Engine::FieldVisitor& v) override;
    void Update() override;

    // True when a press now would reach the button.
    bool Reachable() const;
};

}  // namespace Panels
