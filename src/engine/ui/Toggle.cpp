/*
 * Keeps the graphic's enabled state in step with isOn; SetIsOn updates both before it runs the
 * listeners, so they see the finished state.
 */
#include "engine/ui/Toggle.h"

namespace Engine {

SLURP_COMPONENT(Toggle, "Toggle");

void Toggle::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    Field(v, "isOn", isOn);
    Field(v, "graphic", graphic);
}

void Toggle::ShowState() {
    if (graphic) graphic->SetEnabled(isOn);
}

void Toggle::SetIsOnWithoutNotify(bool value) {
    isOn = value;
    ShowState();
}

void Toggle::SetIsOn(bool value) {
    if (value == isOn) return;
    SetIsOnWithoutNotify(value);
    onValueChanged.Invoke(isOn);
}

void Toggle::OnPointerClick(PointerEventData& e) {
    // The event is used even when the toggle is not interactable.
    e.Use();
    if (IsInteractable()) SetIsOn(!isOn);
}

void Toggle::OnEnable() {
    Selectable::OnEnable();
    ShowState();
}

}  // namespace Engine
