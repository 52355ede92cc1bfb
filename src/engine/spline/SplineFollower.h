#pragma once
// Moves its object along a spline at a steady speed and turns it to face along the path.
// Setup from code (the pattern generator's moving trains) or from a template:
//     auto* f = item->AddComponent<SplineFollower>();
//     f->spline = path; f->followSpeed = 1.5f; f->wrapMode = SplineWrapMode::Loop;
// The position is applied before the first frame and then every frame.
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/spline/Spline.h"

namespace Engine {

enum class SplineWrapMode {
    Default,   // stop at the ends
    Loop,      // jump from the end back to the start (a closed spline simply goes round)
    PingPong,  // turn round at the ends
};

template <>
struct EnumTraits<SplineWrapMode> {
    static const EnumInfo* Info();
};

// Places `t` on `spline` at `percent`, looking along it, turned further by `rotationOffset`.
void PlaceOnSpline(Transform* t, const Spline& spline, double percent, bool applyRotation, const Vector3& rotationOffset);

class SplineFollower : public Behaviour {
public:
    // --- authored ------------------------------------------------------------------------
    Ref<Spline> spline;
    float followSpeed = 1.0f;  // units per second along the path; negative runs backwards
    SplineWrapMode wrapMode = SplineWrapMode::Default;
    float startPercent = 0.0f;  // where it starts, 0..1
    bool follow = true;         // false: stays where it is placed
    bool applyRotation = true;
    Vector3 rotationOffset{0};  // Euler degrees, applied after facing along the path

    void VisitFields(FieldVisitor& v) override;
    void Start() override;
    void Update() override;

    // Current place along the path, 0..1.
    double Percent() const { return _percent; }
    void SetPercent(double percent);
    // Units travelled per second along the path, signed (PingPong flips the sign at ends).
    float CurrentSpeed() const { return followSpeed * _direction; }

private:
    void Apply();
    double _percent = 0;
    float _direction = 1;
    bool _placed = false;
};

}  // namespace Engine
