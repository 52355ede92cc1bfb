/*
 * Fits a canvas to the screen and keeps it registered with the UI system while it is enabled.
 * FitToScreen divides the screen size by the scale factor and scales the transform by the same
 * factor, so layout works in reference units. OnEnable and OnDisable pair registration with
 * removal, and both do nothing when no runtime is current.
 */
#include "engine/ui/Canvas.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

SLURP_COMPONENT(Canvas, "Canvas");

void Canvas::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Field(v, "sortingOrder", sortingOrder);
}

float Canvas::ScaleFactor() const {
    auto* scaler = GetComponent<CanvasScaler>();
    return scaler && scaler->enabled() ? scaler->ScaleFactor(Screen::Width(), Screen::Height()) : 1.0f;
}

bool Canvas::IsRootCanvas() const {
    Transform* p = transform()->Parent();
    return !p || !p->gameObject()->GetComponentInParent<Canvas>(true);
}

void Canvas::ForceUpdateCanvases() {
    if (Runtime* rt = Runtime::Current()) rt->GetSystem<UiSystem>().UpdateCanvases();
}

void Canvas::FitToScreen() {
    RectTransform* rt = RequireRect(*this);
    float s = ScaleFactor();
    // On a screen 1440 pixels wide with a factor of 1.5 the rectangle is 960 units wide, which the
    // scale below turns back into 1440.
    Vector2 size{Screen::Width() / s, Screen::Height() / s};
    // The setters run only when a value differs, so a repeated call on an unchanged screen leaves
    // the rectangle alone.
    if (rt->anchorMin != Vector2(0) || rt->anchorMax != Vector2(0) || rt->pivot != Vector2(0) || rt->sizeDelta != size ||
        rt->AnchoredPosition() != Vector2(0)) {
        rt->SetAnchors({0, 0}, {0, 0});
        rt->SetPivot({0, 0});
        rt->SetAnchoredPosition({0, 0});
        rt->SetSizeDelta(size);
    }
    if (transform()->LocalScale() != Vector3(s, s, 1.0f)) transform()->SetLocalScale({s, s, 1.0f});
    if (transform()->LocalRotation() != Quat::Identity()) transform()->SetLocalRotation(Quat::Identity());
}

void Canvas::OnEnable() {
    if (Runtime* rt = Runtime::Current()) {
        _enableSerial = rt->GetSystem<UiSystem>().AddCanvas(this);
        rt->GetSystem<EventSystem>();  // a canvas on screen takes touches
    }
}

void Canvas::OnDisable() {
    if (Runtime* rt = Runtime::Current()) rt->GetSystem<UiSystem>().RemoveCanvas(this);
}

}  // namespace Engine
