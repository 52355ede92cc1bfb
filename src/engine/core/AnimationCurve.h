#pragma once
// An authored curve of keys (time, value, in and out slopes) evaluated by cubic Hermite
// interpolation between neighbouring keys, for easing and response curves written in content:
//
//     "blendAnimationCurve": { "keys": [ { "time": 0, "value": 0 }, { "time": 1, "value": 1 } ] }
//
// Outside the keys the curve holds the first or last value. No keys evaluates to 0, one key to
// its value. A non-finite slope makes the segment a step (it holds the left key's value).
#include <vector>

#include "engine/core/Fields.h"

namespace Engine {

struct Keyframe {
    float time = 0;
    float value = 0;
    float inTangent = 0;   // slope (value per unit time) arriving at the key
    float outTangent = 0;  // slope leaving the key

    void VisitFields(FieldVisitor& v) {
        Field(v, "time", time);
        Field(v, "value", value);
        Field(v, "inTangent", inTangent);
        Field(v, "outTangent", outTangent);
    }
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    explicit AnimationCurve(std::vector<Keyframe> keys) : keys(std::move(keys)) {}

    // From (t0, v0) to (t1, v1) with flat ends: a smooth start and stop.
    static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
    // A straight line from (t0, v0) to (t1, v1).
    static AnimationCurve Linear(float t0, float v0, float t1, float v1);

    // Keys in any order (they are used sorted by time).
    float Evaluate(float time) const;

    std::vector<Keyframe> keys;  // authored "keys"

    void VisitFields(FieldVisitor& v) { Field(v, "keys", keys); }
};

}  // namespace Engine
