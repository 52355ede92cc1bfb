/*
 * Describes a sphere to the physics code; bounds, overlap test and shape all use the same world
 * radius, so they agree under any scale.
 */
#include "engine/physics/SphereCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

SLURP_COMPONENT(SphereCollider, "SphereCollider");

void SphereCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    FieldInRange(v, "radius", radius, 0.0001f, 10000.0f);
}

void SphereCollider::SetRadius(float r) {
    // Zero passes; NaN fails the comparison and is refused like a negative.
    if (!(r >= 0)) {
        Log::Error("SphereCollider on '" + Name() + "': radius must be 0 or more, got " + std::to_string(r));
        return;
    }
    if (r == radius) return;
    radius = r;
    ShapeChanged();
}

// Absolute values keep mirrored objects positive: radius 0.5 under scale (1, -3, 2) gives 1.5.
float SphereCollider::WorldRadius() const {
    Vector3 s = glm::abs(transform()->LossyScale());
    return std::abs(radius) * std::max({s.x, s.y, s.z});
}

Bounds SphereCollider::ComputeBounds() const {
    Engine::Bounds b;
    b.center = WorldCenter();
    b.extents = Vector3(WorldRadius());
    return b;
}

bool SphereCollider::OverlapsSphere(const Vector3& c, float r) const {
    float reach = WorldRadius() + r;
    Vector3 d = c - WorldCenter();
    // Comparing squares avoids a square root; spheres that just touch count as overlapping.
    return glm::dot(d, d) <= reach * reach;
}

ColliderShape SphereCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = WorldRadius();
    return s;
}

}  // namespace Engine
