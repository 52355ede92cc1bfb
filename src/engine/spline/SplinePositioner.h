#pragma once
// Holds its object at a place on a spline: a fixed percent, or a set distance behind another
// follower (the cars of a train behind its engine). With `followLoop` the distance wraps
// round the end of the path; without it the object waits at the start.
#include "engine/core/Component.h"
#include "engine/spline/SplineFollower.h"

namespace Engine {

class SplinePositioner : public Behaviour {
public:
    // After followers, so a car is placed behind where its engine is this frame.
    static constexpr int ExecutionOrder = 100;

    // --- authored ------------------------------------------------------------------------
    Ref<Spline> spline;                 // unset: the follow target's spline
    Ref<SplineFollower> followTarget;   // unset: stays at `percent`
    float followTargetDistance = 0.0f;  // units behind the target along the path
    bool followLoop = false;
    float percent = 0.0f;  // 0..1, when there is no target
    bool applyRotation = true;
    Vector3 rotationOffset{0};

    void VisitFields(FieldVisitor& v) override;
    void Start() override { Apply(); }
    void Update() override { Apply(); }

    // Where it is now, 0..1.
    double Percent() const { return _percent; }

private:
    void Apply();
    double _percent = 0;
};

}  // namespace Engine
