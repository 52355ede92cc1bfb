/*
 * Evaluates a smooth curve by distance travelled rather than by raw curve parameter. Rebuild
 * samples the segments into a table of running world distance against segment and t; Evaluate
 * searches that table and then computes the exact curve point. The table is a cache filled from
 * const methods: Length refreshes it when it was marked stale or the transform's world version
 * changed. Code that edits the public fields directly has to call MarkChanged, or the old table
 * stays in use.
 */
#include "engine/spline/Spline.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"

namespace Engine {

SLURP_COMPONENT(Spline, "Spline");

void Spline::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    Field(v, "points", points);
    Field(v, "closed", closed);
    Field(v, "samplesPerSegment", samplesPerSegment);
    // The visitor may have written new values into the fields, so the table can't be trusted after
    // a visit.
    _tableValid = false;
}

void Spline::SetPoints(std::vector<Vector3> newPoints, bool isClosed) {
    points = std::move(newPoints);
    closed = isClosed;
    _tableValid = false;
}

// Four points make 3 segments when open and 4 when closed; fewer than two points make none.
int Spline::SegmentCount() const {
    int n = static_cast<int>(points.size());
    if (n < 2) return 0;
    return closed ? n : n - 1;
}

// Points beyond the ends of an open spline are mirrored so the end tangents follow the
// first and last segments.
Vector3 Spline::Phantom(int i) const {
    int n = static_cast<int>(points.size());
    // The double modulo keeps negative indices in range: with 4 points, -1 becomes 3.
    if (closed) return points[static_cast<size_t>(((i % n) + n) % n)];
    // Needs at least two points, which SegmentCount ensures for the callers. With points at 0 and
    // 3 on an axis, the mirrored one lies at -3.
    if (i < 0) return points[0] * 2.0f - points[1];
    if (i >= n) return points[static_cast<size_t>(n - 1)] * 2.0f - points[static_cast<size_t>(n - 2)];
    return points[static_cast<size_t>(i)];
}

// The curve runs from p1 to p2; p0 and p3 only shape the tangents. The derivative is taken by u,
// not by t, so its direction is meaningful to callers but its length is not a speed per t.
void Spline::EvalSegment(int seg, float t, Vector3& pos, Vector3& deriv) const {
    Vector3 p0 = Phantom(seg - 1), p1 = Phantom(seg), p2 = Phantom(seg + 1), p3 = Phantom(seg + 2);
    // Centripetal knots: t(i+1) = t(i) + |p(i+1) - p(i)|^0.5; coincident points get a tiny step.
    auto knot = [](const Vector3& a, const Vector3& b) { return std::max(std::sqrt(glm::length(b - a)), 1e-4f); };
    // The minimum step keeps the divisions below away from zero. For gaps of 1, 4 and 9 units the
    // knots are 0, 1, 3 and 6, and t = 0.5 gives u = 2.
    float t0 = 0, t1 = t0 + knot(p0, p1), t2 = t1 + knot(p1, p2), t3 = t2 + knot(p2, p3);
    float u = t1 + (t2 - t1) * t;
    // Barry-Goldman pyramid, with derivatives carried along (d/du).
    Vector3 a1 = (t1 - u) / (t1 - t0) * p0 + (u - t0) / (t1 - t0) * p1;
    Vector3 a2 = (t2 - u) / (t2 - t1) * p1 + (u - t1) / (t2 - t1) * p2;
    Vector3 a3 = (t3 - u) / (t3 - t2) * p2 + (u - t2) / (t3 - t2) * p3;
    Vector3 da1 = (p1 - p0) / (t1 - t0), da2 = (p2 - p1) / (t2 - t1), da3 = (p3 - p2) / (t3 - t2);
    Vector3 b1 = (t2 - u) / (t2 - t0) * a1 + (u - t0) / (t2 - t0) * a2;
    Vector3 b2 = (t3 - u) / (t3 - t1) * a2 + (u - t1) / (t3 - t1) * a3;
    // Product rule: the first term comes from the changing weights, the other two from the
    // changing points a1 and a2.
    Vector3 db1 = (a2 - a1) / (t2 - t0) + (t2 - u) / (t2 - t0) * da1 + (u - t0) / (t2 - t0) * da2;
    Vector3 db2 = (a3 - a2) / (t3 - t1) + (t3 - u) / (t3 - t1) * da2 + (u - t1) / (t3 - t1) * da3;
    pos = (t2 - u) / (t2 - t1) * b1 + (u - t1) / (t2 - t1) * b2;
    deriv = (b2 - b1) / (t2 - t1) + (t2 - u) / (t2 - t1) * db1 + (u - t1) / (t2 - t1) * db2;
}

void Spline::Rebuild() const {
    const Transform* tr = transform();
    _table.clear();
    int segs = SegmentCount();
    int steps = std::clamp(samplesPerSegment, 1, 1000);
    float total = 0;
    Vector3 prev{0}, d;
    for (int s = 0; s < segs; ++s) {
        // Later segments skip k = 0, which is the same place as the previous segment's end. Three
        // segments of 24 steps give 73 entries.
        for (int k = (s == 0 ? 0 : 1); k <= steps; ++k) {
            float t = static_cast<float>(k) / static_cast<float>(steps);
            Vector3 local;
            EvalSegment(s, t, local, d);
            // Distances are measured after the transform, so the object's scale counts in the
            // length. They add up straight chords, so more samples come closer to the true curve.
            Vector3 world = tr ? tr->TransformPoint(local) : local;
            if (!_table.empty()) total += glm::length(world - prev);
            _table.push_back({total, s, t});
            prev = world;
        }
    }
    _tableValid = true;
    _tableVersion = tr ? tr->WorldVersion() : 0;
}

float Spline::Length() const {
    const Transform* tr = transform();
    if (!_tableValid || (tr && tr->WorldVersion() != _tableVersion)) Rebuild();
    return _table.empty() ? 0.0f : _table.back().distance;
}

SplineSample Spline::Evaluate(double percent) const {
    const Transform* tr = transform();
    SplineSample out;
    if (tr) {
        out.position = tr->Position();
        out.forward = tr->Forward();
    }
    if (points.size() == 1) out.position = tr ? tr->TransformPoint(points[0]) : points[0];
    // Also refreshes _table, so it must come before the table is read.
    float length = Length();
    if (_table.size() < 2) return out;
    // 1.25 becomes 0.25 and -0.25 becomes 0.75.
    if (closed) percent -= std::floor(percent);
    percent = std::clamp(percent, 0.0, 1.0);
    float target = static_cast<float>(percent) * length;
    auto it = std::lower_bound(_table.begin(), _table.end(), target, [](const Entry& e, float d) { return e.distance < d; });
    // Both neighbours of the target are needed, so the first entry can't serve as the upper one.
    if (it == _table.begin()) ++it;
    if (it == _table.end()) --it;
    const Entry& hi = *it;
    const Entry& lo = *(it - 1);
    float span = hi.distance - lo.distance;
    // Samples at the same distance would divide by zero; the lower one is taken.
    float f = span > 0 ? (target - lo.distance) / span : 0.0f;
    int seg = hi.segment;
    // When the lower entry ends the previous segment, its t of 1 is the same place as 0 in this
    // one. Halfway between that and t = 1/24 gives 1/48.
    float tLo = lo.segment == seg ? lo.t : 0.0f;
    float t = tLo + (hi.t - tLo) * f;
    Vector3 local, deriv;
    EvalSegment(seg, t, local, deriv);
    if (glm::length(deriv) < 1e-6f) {  // a cusp from coincident points: step along the curve
        Vector3 ahead;
        EvalSegment(seg, std::min(t + 1e-3f, 1.0f), ahead, deriv);
        deriv = ahead - local;
    }
    out.position = tr ? tr->TransformPoint(local) : local;
    Vector3 dir = tr ? tr->TransformVector(deriv) : deriv;
    // With no usable direction, as when all points coincide, forward keeps the object's own.
    if (glm::length(dir) > 1e-9f) out.forward = glm::normalize(dir);
    return out;
}

// On a length of 20, going 4 units from 0.9 gives 1.1, which becomes 0.1 when closed and 1 when
// open. Without any length the percent comes back unchanged.
double Spline::Travel(double fromPercent, float distance) const {
    float length = Length();
    if (length <= 0) return fromPercent;
    double p = fromPercent + static_cast<double>(distance) / length;
    if (closed) return p - std::floor(p);
    return std::clamp(p, 0.0, 1.0);
}

}  // namespace Engine
