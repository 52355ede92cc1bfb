/*
 * Places an object on a spline at Start and again at every Update, either at its own percent or a
 * set distance behind a follower. It keeps no progress of its own: the place is worked out afresh
 * from the target each time.
 */
#include "engine/spline/SplinePositioner.h"

#include <cmath>

#include "engine/core/Transform.h"

namespace Engine {

SLURP_COMPONENT(SplinePositioner, "SplinePositioner");

void SplinePositioner::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Field(v, "spline", spline);
    Field(v, "followTarget", followTarget);
    Field(v, "followTargetDistance", followTargetDistance);
    Field(v, "followLoop", followLoop);
    Field(v, "percent", percent);
    Field(v, "applyRotation", applyRotation);
    Field(v, "rotationOffset", rotationOffset);
}

void SplinePositioner::Apply() {
    SplineFollower* target = followTarget.Get();
    Spline* s = spline.Get();
    if (!s && target) s = target->spline.Get();
    if (!s) return;
    double p = std::clamp(static_cast<double>(percent), 0.0, 1.0);
    float length = s->Length();
    if (target && length > 0) {
        // The target's percent is applied to the length of the spline used here. On a length of
        // 20, a target at 0.1 and a distance of 3 give -1, which becomes 19 (0.95) with followLoop
        // and 0 without.
        double d = target->Percent() * length - followTargetDistance;
        if (followLoop) d -= std::floor(d / length) * length;
        else d = std::clamp(d, 0.0, static_cast<double>(length));
        p = d / length;
    }
    _percent = p;
    PlaceOnSpline(transform(), *s, p, applyRotation, rotationOffset);
}

}  // namespace Engine
