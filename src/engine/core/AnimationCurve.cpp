/*
 * Builds simple two-key curves and evaluates curves of any length. Evaluate handles the empty,
 * single-key and NaN cases, sorts a copy if the keys are out of order, and leaves the rest to
 * EvaluateSorted, which picks the segment for Segment to blend.
 */
#include "engine/core/AnimationCurve.h"

#include <algorithm>
#include <cmath>

namespace Engine {

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
    return AnimationCurve({{t0, v0, 0, 0}, {t1, v1, 0, 0}});
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
    // With both slopes equal to the chord's, the cubic becomes a straight line. Equal times would
    // divide by zero, so they get slope 0.
    const float slope = t1 != t0 ? (v1 - v0) / (t1 - t0) : 0.0f;
    return AnimationCurve({{t0, v0, slope, slope}, {t1, v1, slope, slope}});
}

namespace {

float Segment(const Keyframe& a, const Keyframe& b, float time) {
    const float dt = b.time - a.time;
    if (dt <= 0.0f) return b.value;
    if (!std::isfinite(a.outTangent) || !std::isfinite(b.inTangent)) return a.value;
    // s runs from 0 to 1, so slopes per unit time are scaled by dt. With flat ends from 0 to 1, s
    // = 0.25 gives 0.15625.
    const float s = (time - a.time) / dt;
    const float s2 = s * s, s3 = s2 * s;
    return (2 * s3 - 3 * s2 + 1) * a.value + (s3 - 2 * s2 + s) * dt * a.outTangent + (-2 * s3 + 3 * s2) * b.value +
           (s3 - s2) * dt * b.inTangent;
}

float EvaluateSorted(const std::vector<Keyframe>& keys, float time) {
    if (time <= keys.front().time) return keys.front().value;
    if (time >= keys.back().time) return keys.back().value;
    // The end checks leave time strictly inside, so `next` has a key on both sides.
    auto next = std::upper_bound(keys.begin(), keys.end(), time, [](float t, const Keyframe& k) { return t < k.time; });
    return Segment(*(next - 1), *next, time);
}

}  // namespace

float AnimationCurve::Evaluate(float time) const {
    if (keys.empty()) return 0.0f;
    // A NaN time would pass both end checks and make upper_bound return end().
    if (keys.size() == 1 || std::isnan(time)) return keys.front().value;
    auto byTime = [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; };
    if (std::is_sorted(keys.begin(), keys.end(), byTime)) return EvaluateSorted(keys, time);
    std::vector<Keyframe> sorted = keys;
    // A stable sort keeps keys with equal times in authored order.
    std::stable_sort(sorted.begin(), sorted.end(), byTime);
    return EvaluateSorted(sorted, time);
}

}  // namespace Engine
