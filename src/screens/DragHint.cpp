/*
 * Slides a knob and a hand from side to side in a loop. Update adds unscaled time to `_time`, and
 * Place turns that into an x offset through OffsetAt, which keeps no state of its own.
 */
#include "screens/DragHint.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Time.h"

namespace Panels {

SLURP_COMPONENT(DragHint, "DragHint");

void DragHint::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "knob", knob);
    Engine::Field(v, "hand", hand);
    Engine::Field(v, "distance", distance);
    Engine::Field(v, "period", period);
    Engine::Field(v, "handOffset", handOffset);
}

void DragHint::OnEnable() {
    _time = 0.0f;
    Place();
}

void DragHint::Update() {
    _time += Engine::Time::UnscaledDeltaTime();
    Place();
}

float DragHint::OffsetAt(float seconds) const {
    const float p = period > 0.0f ? std::fmod(seconds, period) / period : 0.0f;  // 0..1
    // Each half: a short rest, then a smooth move to the other side.
    const float half = p < 0.5f ? p * 2.0f : (p - 0.5f) * 2.0f;
    // The first 15% of each half is the rest: with a period of 1.6, 0.12 s still and 0.68 s
    // moving.
    const float move = std::clamp((half - 0.15f) / 0.85f, 0.0f, 1.0f);
    const float eased = move * move * (3.0f - 2.0f * move);
    const float from = p < 0.5f ? -1.0f : 1.0f;
    // With distance 150 the first half runs from -150 to 150 and the second back again, so the
    // loop closes without a jump.
    return distance * (from + (-2.0f * from) * eased);
}

void DragHint::Place() {
    const float x = OffsetAt(_time);
    if (knob) knob->SetAnchoredPosition(Engine::Vector2(x, knob->AnchoredPosition().y));
    // Comes after the knob's move, since it reads the knob's new position.
    if (hand && knob) hand->SetAnchoredPosition(knob->AnchoredPosition() + handOffset);
}

}  // namespace Panels
