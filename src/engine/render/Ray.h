#pragma once
// A half-line in world space: where it starts and its unit direction.
#include "engine/core/Math.h"

namespace Engine {

struct Ray {
    Vector3 origin{0.0f};
    Vector3 direction{0.0f, 0.0f, 1.0f};  // unit length
    Vector3 GetPoint(float distance) const { return origin + direction * distance; }
};

}  // namespace Engine
