#pragma once
// Renderers report their world boxes in the Bounds type that colliders use too; this adds the
// one operation rendering needs on top of it.
#include <cmath>

#include "engine/core/Math.h"
#include "engine/physics/Bounds.h"

namespace Engine {

// The box that holds `local` after the transform `m` (rotation and scale included).
inline Bounds TransformBounds(const Bounds& local, const Matrix4& m) {
    Bounds out;
    out.center = Vector3(m * Vector4(local.center, 1.0f));
    for (int i = 0; i < 3; ++i)
        out.extents[i] =
            std::fabs(m[0][i]) * local.extents.x + std::fabs(m[1][i]) * local.extents.y + std::fabs(m[2][i]) * local.extents.z;
    return out;
}

}  // namespace Engine
