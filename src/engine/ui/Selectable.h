#pragma once
// Base of the widgets a finger presses (buttons, toggles, sliders, input fields): an
// `interactable` switch (also off when a canvas group above says so), a colour tint of the
// target graphic for the normal, pressed and disabled states, and a small press scale.
#include "engine/core/Component.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

class Selectable : public Behaviour, public IPointerDownHandler, public IPointerUpHandler {
public:
    bool interactable = true;
    Ref<Graphic> targetGraphic;  // null: the graphic on this object
    Color normalColor = Color::White();
    Color pressedColor{0.82f, 0.82f, 0.82f, 1.0f};
    Color disabledColor{0.7f, 0.7f, 0.7f, 0.6f};
    float pressedScale = 0.94f;  // local scale factor while held; 1: none
    void VisitFields(FieldVisitor& v) override;

    bool Interactable() const { return interactable; }
    void SetInteractable(bool v);
    // Interactable, enabled, active and allowed by the canvas groups above.
    bool IsInteractable() const;
    bool IsPressed() const { return _pressed; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

protected:
    Selectable() = default;
    Graphic* Target() const;
    void ApplyState();

private:
    void SetPressed(bool pressed);
    bool _pressed{};
    int _pressPointer{-1};
    Vector3 _restScale{1.0f};
    bool _lastInteractable{true};
};

}  // namespace Engine
