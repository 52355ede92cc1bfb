/*
 * Keeps a pressed flag and an interactable state, and shows them as a tint on the target graphic
 * and a scale on the object. Pointer events and SetInteractable change the state through
 * SetPressed, and Update catches changes that come from elsewhere.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"

namespace Engine {

void Selectable::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Field(v, "interactable", interactable);
    Field(v, "targetGraphic", targetGraphic);
    Field(v, "normalColor", normalColor);
    Field(v, "pressedColor", pressedColor);
    Field(v, "disabledColor", disabledColor);
    Field(v, "pressedScale", pressedScale);
}

Graphic* Selectable::Target() const {
    if (targetGraphic) return targetGraphic.Get();
    return GetComponent<Graphic>();
}

bool Selectable::IsInteractable() const { return interactable && IsActiveAndEnabled() && CanvasGroup::AllowsInteraction(*this); }

void Selectable::SetInteractable(bool v) {
    interactable = v;
    if (!v) SetPressed(false);
    // Needed even after SetPressed(false), which returns early when nothing was pressed.
    ApplyState();
}

void Selectable::ApplyState() {
    bool on = IsInteractable();
    _lastInteractable = on;
    if (Graphic* g = Target()) g->SetTint(!on ? disabledColor : _pressed ? pressedColor : normalColor);
}

void Selectable::SetPressed(bool pressed) {
    // A repeated press must stop here, or the already scaled size would be stored as the rest
    // scale.
    if (pressed == _pressed) return;
    _pressed = pressed;
    if (pressedScale != 1.0f) {
        if (pressed) {
            _restScale = transform()->LocalScale();
            transform()->SetLocalScale(_restScale * pressedScale);
        } else {
            transform()->SetLocalScale(_restScale);
        }
    }
    ApplyState();
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) return;
    // A second finger does not take over the press, so only the first one's release ends it.
    if (!_pressed) _pressPointer = e.pointerId;
    SetPressed(true);
    e.Use();
}

void Selectable::OnPointerUp(PointerEventData& e) {
    if (_pressed && e.pointerId == _pressPointer) SetPressed(false);
    e.Use();
}

void Selectable::OnEnable() { ApplyState(); }
void Selectable::OnDisable() {
    // Releasing restores the scale but also applies a state tint, so the white tint has to come
    // after it.
    SetPressed(false);
    if (Graphic* g = Target()) g->SetTint(Color::White());
}

// Canvas groups above can change interactivity without telling us.
void Selectable::Update() {
    if (IsInteractable() != _lastInteractable) {
        if (!IsInteractable()) SetPressed(false);
        ApplyState();
    }
}

}  // namespace Engine
