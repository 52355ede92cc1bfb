#pragma once
// A smooth path through authored control points (centripetal Catmull-Rom: no loops or cusps
// at uneven spacing), open or closed. Points are in the object's local space; evaluation
// gives world positions. Percent runs along the length: 0.5 is halfway by distance.
#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

struct SplineSample {
    Vector3 position{0};       // world
    Vector3 forward{0, 0, 1};  // world, unit length
};

class Spline : public Component {
public:
    // --- authored ------------------------------------------------------------------------
    std::vector<Vector3> points;  // control points, local space; the curve passes through each
    bool closed = false;          // joins the last point back to the first
    int samplesPerSegment = 24;   // arc-length table resolution (more: finer percent spacing)

    void VisitFields(FieldVisitor& v) override;

    // Position and direction at `percent` of the length (clamped to [0, 1]; a closed spline
    // wraps instead). No points: this object's position and forward.
    SplineSample Evaluate(double percent) const;
    Vector3 EvaluatePosition(double percent) const { return Evaluate(percent).position; }
    // World length in units.
    float Length() const;
    // The percent reached after travelling `distance` units from `fromPercent` (negative:
    // backwards). Closed splines wrap; open ones clamp.
    double Travel(double fromPercent, float distance) const;

    // Call after changing `points` or `closed` in code (authoring does it for you).
    void SetPoints(std::vector<Vector3> newPoints, bool isClosed);
    void MarkChanged() { _tableValid = false; }

private:
    struct Entry {
        float distance;  // from the start, world units
        int segment;
        float t;  // 0..1 within the segment
    };
    int SegmentCount() const;
    // Local position and derivative on segment `seg` at `t` in [0, 1].
    void EvalSegment(int seg, float t, Vector3& pos, Vector3& deriv) const;
    Vector3 Phantom(int i) const;
    void Rebuild() const;

    mutable std::vector<Entry> _table;
    mutable bool _tableValid = false;
    mutable uint32_t _tableVersion = 0;  // transform WorldVersion the table was built for
};

}  // namespace Engine
