/*
 * Moves a content rectangle by drag, wheel, inertia or spring, and reports each change as a
 * normalized position. Drag events place the content directly, while LateUpdate measures its speed
 * during the drag and carries the motion on after release. Bounds brings content and view into one
 * coordinate space, Offset derives from them the correction back to the limits, and
 * SetContentPosition applies the result and sends the signal.
 */
#include "engine/ui/ScrollRect.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"

namespace Engine {

SLURP_COMPONENT(ScrollRect, "ScrollRect");

namespace {
// Names and values run in parallel and must match the enum's order; the count is repeated in
// Info().
const char* const MoveNames[] = {"Unrestricted", "Elastic", "Clamped"};
const int MoveValues[] = {0, 1, 2};

// Rubber band: the further past the end, the less the content follows the finger.
float RubberDelta(float overStretch, float viewSize) {
    if (viewSize <= 0) return 0;
    // The result stays below viewSize however far the pull: 100 units over in a 500 unit view
    // gives (1 - 1 / 1.11) * 500, about 49.5.
    return (1 - 1 / (std::fabs(overStretch) * 0.55f / viewSize + 1)) * viewSize * (overStretch < 0 ? -1.0f : 1.0f);
}

// Critically damped spring towards `target` reaching it in about `smoothTime` seconds.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2.0f / smoothTime;
    float x = omega * dt;
    // Polynomial approximation of e^-x, the decay over this step.
    float exp = 1.0f / (1.0f + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float out = target + (change + temp) * exp;
    // True when the step reached or passed the target from either side; it then lands exactly
    // there with zero velocity. The division needs dt above 0, which LateUpdate ensures.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = (out - target) / dt;
    }
    return out;
}
}  // namespace

const EnumInfo* EnumTraits<MovementType>::Info() {
    static const EnumInfo info{MoveNames, MoveValues, 3};
    return &info;
}

void ScrollRect::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Field(v, "content", content);
    Field(v, "viewport", viewport);
    Field(v, "horizontal", horizontal);
    Field(v, "vertical", vertical);
    Field(v, "movementType", movementType);
    Field(v, "elasticity", elasticity);
    Field(v, "inertia", inertia);
    Field(v, "decelerationRate", decelerationRate);
    Field(v, "scrollSensitivity", scrollSensitivity);
}

RectTransform* ScrollRect::View() const { return viewport ? viewport.Get() : RequireRect(*const_cast<ScrollRect*>(this)); }

float ScrollRect::UnitsPerPixel() const {
    RectTransform* parent = content ? content->ParentRect() : nullptr;
    float s = parent ? parent->transform()->LossyScale().x : 1.0f;
    // Converts screen pixels to the content's parent units: at a scale of 2, a 10 pixel drag moves
    // the content 5 units. A scale near zero falls back to 1.
    return s > 1e-5f ? 1.0f / s : 1.0f;
}

void ScrollRect::Bounds(UiRect& cb, UiRect& vb) const {
    RectTransform* c = content.Get();
    RectTransform* parent = c->ParentRect();
    // Rect() must run before the local position is read, because laying out may write that
    // position. The content must not be null here; callers check.
    UiRect cr = c->Rect();
    Vector3 lp = c->transform()->LocalPosition();
    cb = {cr.x + lp.x, cr.y + lp.y, cr.width, cr.height};
    Vector3 corners[4];
    View()->GetWorldCorners(corners);
    Vector2 mn{1e30f}, mx{-1e30f};
    for (auto& w : corners) {
        Vector2 l = parent ? parent->ScreenToLocal({w.x, w.y}) : Vector2(w);
        mn = glm::min(mn, l);
        mx = glm::max(mx, l);
    }
    vb = UiRect::MinMax(mn, mx);
}

Vector2 ScrollRect::Offset(const Vector2& delta) const {
    Vector2 off{0};
    if (movementType == MovementType::Unrestricted || !content) return off;
    UiRect cb, vb;
    Bounds(cb, vb);
    for (int a = 0; a < 2; ++a) {
        if ((a == 0 && !horizontal) || (a == 1 && !vertical)) continue;
        // `delta` is a move not yet made, so a position can be tested before it is applied. With
        // the view at 0..100 and the content at 30..330, the gap at the lower end gives an offset
        // of -30.
        float mn = cb.Min()[a] + delta[a], mx = cb.Max()[a] + delta[a];
        // Content smaller than the view rests at its upper/left end.
        if (cb.Size()[a] < vb.Size()[a]) {
            off[a] = a == 0 ? vb.Min()[a] - mn : vb.Max()[a] - mx;
        } else if (mn > vb.Min()[a]) {
            off[a] = vb.Min()[a] - mn;
        } else if (mx < vb.Max()[a]) {
            off[a] = vb.Max()[a] - mx;
        }
    }
    return off;
}

void ScrollRect::SetContentPosition(Vector2 p) {
    Vector2 cur = content->AnchoredPosition();
    if (!horizontal) p.x = cur.x;
    if (!vertical) p.y = cur.y;
    // Listeners are told only of real moves; a locked axis has already been put back to its
    // current value.
    if (p == cur) return;
    content->SetAnchoredPosition(p);
    content->EnsureLayout();
    onValueChanged.Invoke(NormalizedPosition());
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { _velocity = Vector2(0); }

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    if (!content || !IsActiveAndEnabled()) return;
    _dragging = true;
    _pointerStart = e.position;
    _contentStart = content->AnchoredPosition();
    _prevPosition = _contentStart;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    if (!_dragging || !content) return;
    // Computed from the start of the drag and not from the last event, so the rubber band's
    // shortening does not build up from one event to the next.
    Vector2 p = _contentStart + (e.position - _pointerStart) * UnitsPerPixel();
    Vector2 delta = p - content->AnchoredPosition();
    Vector2 off = Offset(delta);
    // This puts the content exactly on its limit; Elastic then lets part of the overshoot back in,
    // while Clamped stays there.
    p += off;
    if (movementType == MovementType::Elastic) {
        UiRect cb, vb;
        Bounds(cb, vb);
        for (int a = 0; a < 2; ++a)
            if (off[a] != 0) p[a] -= RubberDelta(off[a], vb.Size()[a]);
    }
    SetContentPosition(p);
}

// The velocity is kept, so LateUpdate can carry the motion on.
void ScrollRect::OnEndDrag(PointerEventData&) { _dragging = false; }

void ScrollRect::OnDisable() {
    _dragging = false;
    _velocity = Vector2(0);
}

void ScrollRect::LateUpdate() {
    if (!content) return;
    // Unscaled time keeps the view scrolling while game time is slowed or stopped.
    float dt = Time::UnscaledDeltaTime();
    if (dt <= 0) return;
    if (!_dragging) ApplyWheel();
    Vector2 pos = content->AnchoredPosition();
    if (_dragging) {  // follow the finger's speed, smoothed
        Vector2 v = (pos - _prevPosition) / dt;
        // The blend weight grows with the frame time: 0.2 at 0.02 s, capped at 1 from 0.1 s
        // upwards.
        _velocity = glm::mix(_velocity, v, std::min(1.0f, dt * 10.0f));
        _prevPosition = pos;
        return;
    }
    Vector2 off = Offset(Vector2(0));
    Vector2 p = pos;
    for (int a = 0; a < 2; ++a) {
        // An axis past its end is moved by the spring alone; its velocity only decays meanwhile.
        if (movementType == MovementType::Elastic && off[a] != 0) {
            float& sv = _springVelocity.operator[](a);
            p[a] = SmoothDamp(pos[a], pos[a] + off[a], sv, elasticity, dt);
            if (std::fabs(_velocity[a]) < 1) _velocity.operator[](a) = 0;
            else _velocity.operator[](a) *= std::pow(decelerationRate, dt);
        } else if (inertia) {
            // Raising the rate to dt makes the decay independent of frame rate: at 0.135, a speed
            // of 1000 falls to about 367 after half a second. Below 1 unit per second it is cut to
            // 0, as the decay alone would only creep towards it.
            _velocity.operator[](a) *= std::pow(decelerationRate, dt);
            if (std::fabs(_velocity[a]) < 1) _velocity.operator[](a) = 0;
            p[a] += _velocity[a] * dt;
        } else {
            _velocity.operator[](a) = 0;
        }
    }
    // The content still stands at pos, so the planned move is passed as the delta.
    if (movementType == MovementType::Clamped) p += Offset(p - pos);
    SetContentPosition(p);
    _prevPosition = content->AnchoredPosition();
}

void ScrollRect::ApplyWheel() {
    const Vector2 notches = Input::MouseScrollDelta();
    if (notches == Vector2(0.0f) || !IsActiveAndEnabled() || !View()->ContainsScreenPoint(Input::MousePosition())) return;
    // Turning the wheel away from you shows what is above (or to the left), as a drag down would.
    Vector2 step{horizontal ? notches.x : 0.0f, vertical ? -notches.y : 0.0f};
    const Vector2 pos = content->AnchoredPosition();
    Vector2 p = pos + step * scrollSensitivity;
    p += Offset(p - pos);  // no rubber band for the wheel: it stops at the ends
    // Clears leftover inertia, which would otherwise add to the wheel's step.
    _velocity = Vector2(0);
    SetContentPosition(p);
}

Vector2 ScrollRect::NormalizedPosition() {
    if (!content) return {0, 0};
    UiRect cb, vb;
    Bounds(cb, vb);
    Vector2 out{0};
    for (int a = 0; a < 2; ++a) {
        float range = cb.Size()[a] - vb.Size()[a];
        // Content from -150 to 150 in a view from 0 to 100 has a range of 200 and gives 150 / 200
        // = 0.75. The value is not clamped, so a pull past the end leaves 0..1; an axis that fits
        // the view reports 0.
        out[a] = range > 0 ? (vb.Min()[a] - cb.Min()[a]) / range : 0.0f;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(const Vector2& n) {
    if (!content) return;
    UiRect cb, vb;
    Bounds(cb, vb);
    Vector2 p = content->AnchoredPosition();
    for (int a = 0; a < 2; ++a) {
        float range = cb.Size()[a] - vb.Size()[a];
        if (range <= 0) continue;
        // Inverse of NormalizedPosition(): 0.75 with a range of 200 puts the content's lower end
        // 150 below the view's. Axes that fit the view are left alone.
        float targetMin = vb.Min()[a] - Mathf::Clamp01(n[a]) * range;
        p[a] += targetMin - cb.Min()[a];
    }
    _velocity = Vector2(0);
    SetContentPosition(p);
}

}  // namespace Engine
