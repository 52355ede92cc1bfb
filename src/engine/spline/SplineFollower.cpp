/*
 * Advances an object along a spline by speed and frame time, then places it there. Progress is
 * kept as a percent; Update turns it into units, applies the wrap mode and turns it back, so a
 * spline that changes length keeps the object at the same share of the way. Start, SetPercent and
 * Update all place the object through Apply, which does nothing without a spline.
 */
#include "engine/spline/SplineFollower.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Engine {

SLURP_COMPONENT(SplineFollower, "SplineFollower");

const EnumInfo* EnumTraits<SplineWrapMode>::Info() {
    // Names and values pair up by index, and the count passed below must match both.
    static const char* const names[] = {"Default", "Loop", "PingPong"};
    static const int values[] = {0, 1, 2};
    static const EnumInfo info{names, values, 3};
    return &info;
}

void PlaceOnSpline(Transform* t, const Spline& spline, double percent, bool applyRotation, const Vector3& rotationOffset) {
    SplineSample s = spline.Evaluate(percent);
    // The offset is multiplied on the right, so it turns the object about its own axes after it
    // faces along the path.
    if (applyRotation)
        t->SetPositionAndRotation(s.position, Quat::LookRotation(s.forward, Vec3::Up) * Quat::Euler(rotationOffset));
    else t->SetPosition(s.position);
}

void SplineFollower::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Field(v, "spline", spline);
    Field(v, "followSpeed", followSpeed);
    Field(v, "wrapMode", wrapMode);
    Field(v, "startPercent", startPercent);
    Field(v, "follow", follow);
    Field(v, "applyRotation", applyRotation);
    Field(v, "rotationOffset", rotationOffset);
}

void SplineFollower::SetPercent(double percent) {
    _percent = std::clamp(percent, 0.0, 1.0);
    // Keeps a percent set before Start from being overwritten by startPercent.
    _placed = true;
    Apply();
}

void SplineFollower::Start() {
    if (!_placed) _percent = std::clamp(static_cast<double>(startPercent), 0.0, 1.0);
    _placed = true;
    Apply();
}

void SplineFollower::Update() {
    Spline* s = spline.Get();
    if (!s || !follow) return;
    double length = s->Length();
    if (length <= 0) return;
    // On a length of 10, a step from 9 to 11 ends at 10 with Default, 1 with Loop and 9 with
    // PingPong.
    double d = _percent * length + static_cast<double>(followSpeed) * _direction * Time::DeltaTime();
    switch (wrapMode) {
        case SplineWrapMode::Default: d = std::clamp(d, 0.0, length); break;
        case SplineWrapMode::Loop: d -= std::floor(d / length) * length; break;
        case SplineWrapMode::PingPong:
            // Reflect at the ends; a step longer than the whole path reflects more than once.
            for (int i = 0; i < 8 && (d < 0 || d > length); ++i) {
                // On a length of 10, 31 goes to -11, 11 and then 9, turning the direction three
                // times.
                d = d < 0 ? -d : 2 * length - d;
                _direction = -_direction;
            }
            // Catches a step so long that eight reflections were not enough.
            d = std::clamp(d, 0.0, length);
            break;
    }
    _percent = d / length;
    Apply();
}

void SplineFollower::Apply() {
    if (Spline* s = spline.Get()) PlaceOnSpline(transform(), *s, _percent, applyRotation, rotationOffset);
}

}  // namespace Engine
