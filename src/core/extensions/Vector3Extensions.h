/*
 * Builds changed copies of a vector: each helper takes it by value, edits that copy and returns
 * it, so the caller's vector keeps its values unless the result is assigned back.
 */
#pragma once
#include <optional>

#include "core/Scripts.h"
#include "engine/core/Math.h"

namespace CoreTemplate::Scripts::Extensions {

class Vector3Extensions {
public:
    using Vector3 = Engine::Vector3;
    static Vector3 WithX(Vector3 v, float x) {
        v.x = x;
        return v;
    }
    static Vector3 WithY(Vector3 v, float y) {
        v.y = y;
        return v;
    }
    static Vector3 WithZ(Vector3 v, float z) {
        v.z = z;
        return v;
    }
    static Vector3 AddX(Vector3 v, float x) {
        v.x += x;
        return v;
    }
    static Vector3 AddY(Vector3 v, float y) {
        v.y += y;
        return v;
    }
    static Vector3 AddZ(Vector3 v, float z) {
        v.z += z;
        return v;
    }
    // Each component replaced where its optional holds a value.
    static Vector3 Set(Vector3 v, std::optional<float> x = {}, std::optional<float> y = {}, std::optional<float> z = {}) {
        // Tests whether a value is present, not whether it is nonzero: Set((1, 2, 3), 0) gives (0,
        // 2, 3).
        if (x) v.x = *x;
        if (y) v.y = *y;
        if (z) v.z = *z;
        return v;
    }
};

}  // namespace CoreTemplate::Scripts::Extensions
