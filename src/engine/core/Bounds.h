#pragma once
// An axis-aligned box in world units: a centre and half sizes (extents), as colliders and
// renderers report their world bounds. Extents are never negative for a valid box.
#include <algorithm>
#include <cmath>

#include "engine/core/Math.h"

namespace Engine {

struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};  // half the size on each axis

    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}
    static Bounds FromMinMax(const Vector3& mn, const Vector3& mx) { return Bounds((mn + mx) * 0.5f, mx - mn); }

    Vector3 Size() const { return extents * 2.0f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    void SetMinMax(const Vector3& mn, const Vector3& mx) { *this = FromMinMax(mn, mx); }

    // Points on the faces count as inside.
    bool Contains(const Vector3& p) const {
        Vector3 d = glm::abs(p - center);
        return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
    }
    // The point of the box nearest to `p` (`p` itself when inside).
    Vector3 ClosestPoint(const Vector3& p) const { return glm::clamp(p, Min(), Max()); }
    float SqrDistance(const Vector3& p) const {
        Vector3 d = p - ClosestPoint(p);
        return glm::dot(d, d);
    }
    bool Intersects(const Bounds& o) const {
        Vector3 d = glm::abs(o.center - center);
        Vector3 e = extents + o.extents;
        return d.x <= e.x && d.y <= e.y && d.z <= e.z;
    }
    // Grows to include the point or the other box.
    void Encapsulate(const Vector3& p) { SetMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
    void Encapsulate(const Bounds& o) { SetMinMax(glm::min(Min(), o.Min()), glm::max(Max(), o.Max())); }
    void Expand(float amount) { extents += Vector3(amount * 0.5f); }

    bool operator==(const Bounds&) const = default;
};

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
