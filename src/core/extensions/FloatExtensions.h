#pragma once
#include "core/Scripts.h"
#include "engine/core/Math.h"

namespace CoreTemplate::Scripts::Extensions {

class FloatExtensions {
public:
    // Linear map of x from [inMin, inMax] to [outMin, outMax], not clamped.
    static float Map(float x, float inMin, float inMax, float outMin, float outMax) {
        return (x - inMin) * (outMax - outMin) / (inMax - inMin) + outMin;
    }
    static Engine::Vector3 Vector3(float value) { return {value, value, value}; }
};

}  // namespace CoreTemplate::Scripts::Extensions
