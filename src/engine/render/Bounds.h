#pragma once
// An axis-aligned box: centre and half-extents in world (or mesh) units.
#include "engine/core/Math.h"

namespace Engine {

struct Bounds {
    Vector3 center{0.0f};
    Vector3 extents{0.0f};  // half of the size on each axis, never negative

    Bounds() = default;
    Bounds(const Vector3& c, const Vector3& size) : center(c), extents(size * 0.5f) {}

    Vector3 Size() const { return extents * 2.0f; }
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    void SetMinMax(const Vector3& lo, const Vector3& hi) {
        center = (lo + hi) * 0.5f;
        extents = (hi - lo) * 0.5f;
    }
    void Encapsulate(const Vector3& p) { SetMinMax(glm::min(Min(), p), glm::max(Max(), p)); }
    void Encapsulate(const Bounds& b) { SetMinMax(glm::min(Min(), b.Min()), glm::max(Max(), b.Max())); }
    bool Contains(const Vector3& p) const {
        return glm::all(glm::lessThanEqual(glm::abs(p - center), extents));
    }
    bool Intersects(const Bounds& b) const {
        return glm::all(glm::lessThanEqual(glm::abs(center - b.center), extents + b.extents));
    }
    Vector3 ClosestPoint(const Vector3& p) const { return glm::clamp(p, Min(), Max()); }

    // The box that holds this box after `m` (rotation and scale included).
    Bounds Transformed(const Matrix4& m) const {
        Bounds out;
        out.center = Vector3(m * Vector4(center, 1.0f));
        Matrix4 a = m;
        for (int i = 0; i < 3; ++i)
            out.extents[i] = std::fabs(a[0][i]) * extents.x + std::fabs(a[1][i]) * extents.y + std::fabs(a[2][i]) * extents.z;
        return out;
    }
};

}  // namespace Engine
