/*
 * Turns one finger's pointer events into a direction. A press claims the pointer id and sets the
 * centre, drags with that id go through MoveHandle, which stores the input and places the handle,
 * and Release frees the pointer and zeroes the input. The axis getters read that stored input
 * unless an external direction is set.
 */
#include "engine/ui/Joystick.h"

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

float Joystick::Horizontal() const {
    // The whole vector is tested, so an external (1, 0) makes Vertical() 0 even while a finger
    // pushes up.
    if (_external.value != Vector2(0)) return Mathf::Clamp(_external.value.x, -1.0f, 1.0f);
    return IsActiveAndEnabled() ? _input.value.x : 0.0f;
}

float Joystick::Vertical() const {
    if (_external.value != Vector2(0)) return Mathf::Clamp(_external.value.y, -1.0f, 1.0f);
    return IsActiveAndEnabled() ? _input.value.y : 0.0f;
}

float Joystick::RadiusPixels() const {
    if (!background) return 1.0f;
    UiRect r = background->WorldRect();
    // Half the shorter side; the floor of 1 keeps MoveHandle from dividing by zero.
    return std::max(1.0f, std::min(r.width, r.height) * 0.5f);
}

void Joystick::ShowBackground(bool show) {
    if (background && hideWhenReleased) background->gameObject()->SetActive(show);
}

void Joystick::OnPointerDown(PointerEventData& e) {
    e.Use();
    // A second finger's press is consumed but leaves the owner and the centre alone; -1 means no
    // owner.
    if (_pointer.value >= 0 || !IsActiveAndEnabled()) return;
    _pointer = e.pointerId;
    _centre = e.position;
    ShowBackground(true);
    if (background) {
        Vector3 p = background->transform()->Position();
        background->transform()->SetPosition({e.position.x, e.position.y, p.z});
    }
    MoveHandle(e.position);
}

void Joystick::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Joystick::OnDrag(PointerEventData& e) {
    if (e.pointerId == _pointer.value && IsActiveAndEnabled()) MoveHandle(e.position);
}

void Joystick::OnPointerUp(PointerEventData& e) {
    e.Use();
    if (e.pointerId == _pointer.value) Release();
}

void Joystick::MoveHandle(const Vector2& screen) {
    float radius = RadiusPixels();
    Vector2 v = (screen - _centre.value) / radius;
    float mag = glm::length(v);
    float follow = FollowThreshold();
    if (follow >= 0 && mag > follow) {  // drag the background along behind the finger
        // With a threshold of 1, a radius of 100 and the finger 150 pixels right of the centre,
        // the shift is 50, which leaves the finger one radius away.
        Vector2 shift = v / mag * (mag - follow) * radius;
        _centre = _centre.value + shift;
        if (background) {
            Vector3 p = background->transform()->Position();
            background->transform()->SetPosition({_centre.value.x, _centre.value.y, p.z});
        }
        v = (screen - _centre.value) / radius;
        mag = glm::length(v);
    }
    if (mag > 1.0f) v /= mag;
    // The dead zone zeroes only the input; the handle still follows the finger.
    _input = mag < deadZone ? Vector2(0) : v;
    if (handle) {
        Vector2 hp = _centre.value + v * radius * handleRange;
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
    if (_pointer.value < 0) ShowBackground(false);
}

// References set after the component was added (code-built joysticks) are seen here.
void Joystick::Start() {
    if (_pointer.value < 0) ShowBackground(false);
}

// Later drags of the finger that held it no longer match, so enabling again needs a new press.
void Joystick::OnDisable() { Release(); }

}  // namespace Engine
