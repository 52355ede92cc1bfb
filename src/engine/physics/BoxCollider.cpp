/*
 * A box collider that follows its transform: world half sizes come from size and scale, and the
 * bounds, sphere test and shape all build on them.
 */
#include "engine/physics/BoxCollider.h"

#include "engine/core/GameObject.h"

namespace Engine {

SLURP_COMPONENT(BoxCollider, "BoxCollider");

void BoxCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    FieldInRange(v, "size", size, 0.001f, 10000.0f);
}

// Signs are dropped first, so changing 2 to -2 counts as no change and skips ShapeChanged.
void BoxCollider::SetSize(const Vector3& s) {
    Vector3 a = glm::abs(s);
    if (a == size) return;
    size = a;
    ShapeChanged();
}

Vector3 BoxCollider::WorldHalfExtents() const { return glm::abs(size * transform()->LossyScale()) * 0.5f; }

Bounds BoxCollider::ComputeBounds() const {
    glm::mat3 r = glm::mat3_cast(transform()->Rotation());
    Vector3 h = WorldHalfExtents();
    // Extents of a rotated box: |R| times the half sizes.
    Vector3 e = glm::abs(r[0]) * h.x + glm::abs(r[1]) * h.y + glm::abs(r[2]) * h.z;
    Engine::Bounds b;
    b.center = WorldCenter();
    b.extents = e;
    return b;
}

bool BoxCollider::OverlapsSphere(const Vector3& c, float r) const {
    Quaternion inv = glm::inverse(transform()->Rotation());
    Vector3 local = inv * (c - WorldCenter());
    Vector3 h = WorldHalfExtents();
    // Offset from the box's nearest point, zero when the centre is inside. With half size 1 and
    // local x 3 it is 2, so a radius of 2 just touches and counts.
    Vector3 d = local - glm::clamp(local, -h, h);
    return glm::dot(d, d) <= r * r;
}

ColliderShape BoxCollider::Shape() const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.halfExtents = WorldHalfExtents();
    return s;
}

}  // namespace Engine
