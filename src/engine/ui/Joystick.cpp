/*
 * Turns one finger's press, drag and lift into a direction vector, and moves the background and
 * handle images to match. A press records the owning pointer and picks the centre, drags recompute
 * the input from the finger's offset to that centre, and release zeroes the input and recentres
 * the handle. The size and sensitivity settings are shared by all sticks, while the background's
 * authored layout is captured per stick before anything scales or moves it.
 */
#include "engine/ui/Joystick.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"

namespace Engine {

SLURP_COMPONENT(FloatingJoystick, "FloatingJoystick");
SLURP_COMPONENT(DynamicJoystick, "DynamicJoystick");

void Joystick::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Field(v, "background", background);
    Field(v, "handle", handle);
    Field(v, "handleRange", handleRange);
    Field(v, "deadZone", deadZone);
    Field(v, "hideWhenReleased", hideWhenReleased);
}

void DynamicJoystick::VisitFields(FieldVisitor& v) {
    Joystick::VisitFields(v);
    Field(v, "moveThreshold", moveThreshold);
}

namespace {
float _sizeScale = 1.0f;    // the player's settings (a settings cache)
float _sensitivity = 1.0f;
}  // namespace

void Joystick::SetComfort(float sizeScale, float sensitivity) {
    // Infinite or NaN values fall back to 1, since a clamp would not filter out NaN. A stick picks
    // up a new size the next time ApplySize runs, but sensitivity is read on each handle move.
    _sizeScale = std::isfinite(sizeScale) ? std::clamp(sizeScale, 0.5f, 2.0f) : 1.0f;
    _sensitivity = std::isfinite(sensitivity) ? std::clamp(sensitivity, 0.25f, 4.0f) : 1.0f;
}
float Joystick::SizeScale() { return _sizeScale; }
float Joystick::Sensitivity() { return _sensitivity; }

void Joystick::ApplySize() {
    if (!background) return;
    // Captured once, before the first scaling or move. Scaling always starts from this copy, so
    // applying 1.5 twice still gives 1.5 and not 2.25.
    if (!_restScaleKnown) {
        _restScale = background->transform()->LocalScale();
        _restPosition = background->AnchoredPosition();
        _restAnchorMin = background->AnchorMin();
        _restAnchorMax = background->AnchorMax();
        _restPivot = background->Pivot();
        _restScaleKnown = true;
    }
    background->transform()->SetLocalScale(_restScale * _sizeScale);
}

void Joystick::SetFixedCentre(bool fixed) {
    ApplySize();
    // Set before Release and ShowBackground, which both read it. Placing the background first lets
    // Release centre the handle on the rest spot.
    _fixedCentre = fixed;
    if (fixed) PlaceAtRest();
    if (_pointer < 0) Release();
    ShowBackground(fixed || _pointer >= 0);
}

void Joystick::SetRestMirrored(bool mirrored) {
    ApplySize();
    _restMirrored = mirrored;
    if (_fixedCentre && _pointer < 0) PlaceAtRest();
}

void Joystick::PlaceAtRest() {
    if (!background) return;
    if (!_restMirrored) {
        background->SetAnchors(_restAnchorMin, _restAnchorMax);
        background->SetPivot(_restPivot);
        background->SetAnchoredPosition(_restPosition);
        return;
    }
    // Minimum and maximum swap roles so that the minimum stays the smaller: anchors 0 to 0.25 in x
    // become 0.75 to 1.
    background->SetAnchors({1.0f - _restAnchorMax.x, _restAnchorMin.y}, {1.0f - _restAnchorMin.x, _restAnchorMax.y});
    background->SetPivot({1.0f - _restPivot.x, _restPivot.y});
    background->SetAnchoredPosition({-_restPosition.x, _restPosition.y});
}

float Joystick::Horizontal() const {
    // A non-zero external vector replaces both axes, so pure up gives 0 here even while a finger
    // pushes sideways. It also counts while the component is disabled.
    if (_external != Vector2(0)) return Mathf::Clamp(_external.x, -1.0f, 1.0f);
    return IsActiveAndEnabled() ? _input.x : 0.0f;
}

float Joystick::Vertical() const {
    if (_external != Vector2(0)) return Mathf::Clamp(_external.y, -1.0f, 1.0f);
    return IsActiveAndEnabled() ? _input.y : 0.0f;
}

float Joystick::RadiusPixels() const {
    if (!background) return 1.0f;
    UiRect r = background->WorldRect();
    // The floor of 1 keeps MoveHandle from dividing by zero on a collapsed rectangle.
    return std::max(1.0f, std::min(r.width, r.height) * 0.5f);
}

void Joystick::ShowBackground(bool show) {
    if (background && (hideWhenReleased || _fixedCentre)) background->gameObject()->SetActive(show || _fixedCentre);
}

void Joystick::OnPointerDown(PointerEventData& e) {
    e.Use();
    // A second finger's press is consumed but cannot take over the stick.
    if (_pointer >= 0 || !IsActiveAndEnabled()) return;
    _pointer = e.pointerId;
    // Must come before KeptInside and MoveHandle, whose radius is measured from the scaled
    // background.
    ApplySize();
    ShowBackground(true);
    if (_fixedCentre && background) {
        const Vector3 p = background->transform()->Position();
        _centre = Vector2(p.x, p.y);
    } else if (background) {
        _centre = KeptInside(e.position);
        Vector3 p = background->transform()->Position();
        background->transform()->SetPosition({_centre.x, _centre.y, p.z});
    } else {
        _centre = e.position;
    }
    MoveHandle(e.position);
}

// A centre at which the whole background lies inside this control's own rectangle (its touch
// area), so the stick is never drawn over what lies outside it (the booster strip).
Vector2 Joystick::KeptInside(const Vector2& centre) const {
    auto* area = GetComponent<RectTransform>();
    if (!area) return centre;
    const UiRect r = area->WorldRect();
    const float radius = RadiusPixels();
    auto clampAxis = [radius](float v, float lo, float size) {
        // With radius 100, an axis from 0 to 400 limits the centre to 100..300. An axis of 150
        // cannot hold the stick, so its middle, 75, is used.
        return size > 2.0f * radius ? std::clamp(v, lo + radius, lo + size - radius) : lo + size * 0.5f;
    };
    return {clampAxis(centre.x, r.x, r.width), clampAxis(centre.y, r.y, r.height)};
}

void Joystick::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Joystick::OnDrag(PointerEventData& e) {
    if (e.pointerId == _pointer && IsActiveAndEnabled()) MoveHandle(e.position);
}

void Joystick::OnPointerUp(PointerEventData& e) {
    e.Use();
    if (e.pointerId == _pointer) Release();
}

void Joystick::MoveHandle(const Vector2& screen) {
    float radius = RadiusPixels();
    Vector2 v = (screen - _centre) / radius;
    float mag = glm::length(v);
    float follow = _fixedCentre ? -1.0f : FollowThreshold();
    if (follow >= 0 && mag > follow) {  // drag the background along behind the finger
        // Moves the centre by just the excess: at radius 100 and threshold 1, a finger 150 pixels
        // away shifts it 50. KeptInside may stop it short, so the offset is measured again and
        // still capped at the rim below.
        Vector2 shift = v / mag * (mag - follow) * radius;
        _centre = KeptInside(_centre + shift);
        if (background) {
            Vector3 p = background->transform()->Position();
            background->transform()->SetPosition({_centre.x, _centre.y, p.z});
        }
        v = (screen - _centre) / radius;
        mag = glm::length(v);
    }
    if (mag > 1.0f) v /= mag;
    const Vector2 drawn = v;  // the handle shows the thumb's travel; the input is what steers
    float steer = std::min(1.0f, glm::length(v) * _sensitivity);
    // The dead zone tests raw travel, before sensitivity. At sensitivity 2, a travel of 0.3 steers
    // at 0.6 and 0.5 already gives full input; at 0.5 the rim gives only half. The length check
    // avoids dividing by zero when the dead zone is 0 and the finger is exactly at the centre.
    _input = mag < deadZone ? Vector2(0) : (glm::length(v) > 0 ? v / glm::length(v) * steer : v);
    v = drawn;
    if (handle) {
        Vector2 hp = _centre + v * radius * handleRange;
        Vector3 p = handle->transform()->Position();
        handle->transform()->SetPosition({hp.x, hp.y, p.z});
    }
}

void Joystick::Release() {
    _pointer = -1;
    _input = Vector2(0);
    if (handle && background) {
        Vector3 c = background->transform()->Position();
        Vector3 p = handle->transform()->Position();
        handle->transform()->SetPosition({c.x, c.y, p.z});
    }
    ShowBackground(false);
}

void Joystick::OnEnable() {
    ApplySize();
    if (_pointer < 0) ShowBackground(false);
}

// References set after the component was added (code-built joysticks) are seen here.
void Joystick::Start() {
    if (_pointer < 0) ShowBackground(false);
}

// Without this the old pointer would keep ownership and OnPointerDown would refuse later presses.
void Joystick::OnDisable() { Release(); }

}  // namespace Engine
