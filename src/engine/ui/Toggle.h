#pragma once
// An on/off switch: a click flips `isOn`, shows or hides the `graphic` (the check mark or the
// "on" face) and runs the `onValueChanged` listeners with the new value.
#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace Engine {

class Toggle : public Selectable, public IPointerClickHandler {
public:
    Toggle() = default;

    bool isOn = true;
    Ref<Graphic> graphic;  // shown while on
    void VisitFields(FieldVisitor& v) override;

    Signal<bool> onValueChanged;

    bool IsOn() const { return isOn; }
    // Runs the listeners when the value changes.
    void SetIsOn(bool value);
    void SetIsOnWithoutNotify(bool value);

    void OnPointerClick(PointerEventData& e) override;
    void OnEnable() override;

private:
    void ShowState();
};

}  // namespace Engine
