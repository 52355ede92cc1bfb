/*
 * Keeps a capsule's local radius, height and axis, and turns them into world units for bounds,
 * sphere tests and the shape builder. WorldSegment does the conversion from the transform's
 * current pose and scale; ComputeBounds, OverlapsSphere and Shape all start from its result, so
 * they agree. A setter that accepts its value calls ShapeChanged; a refused value leaves the
 * collider as it was.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

SLURP_COMPONENT(CapsuleCollider, "CapsuleCollider");

void CapsuleCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    FieldInRange(v, "radius", radius, 0.0001f, 10000.0f);
    FieldInRange(v, "height", height, 0.0f, 10000.0f);
    Field(v, "direction", direction);
}

void CapsuleCollider::SetRadius(float r) {
    // Written as a negated test so that NaN is refused too.
    if (!(r >= 0)) {
        Log::Error("CapsuleCollider on '" + Name() + "': radius must be 0 or more, got " + std::to_string(r));
        return;
    }
    radius = r;
    ShapeChanged();
}

void CapsuleCollider::SetHeight(float h) {
    if (!(h >= 0)) {
        Log::Error("CapsuleCollider on '" + Name() + "': height must be 0 or more, got " + std::to_string(h));
        return;
    }
    height = h;
    ShapeChanged();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Log::Error("CapsuleCollider on '" + Name() + "': direction must be 0, 1 or 2, got " + std::to_string(axis));
        return;
    }
    direction = axis;
    ShapeChanged();
}

namespace {
// VisitFields puts no range on direction, so a value outside 0..2 falls back to Y here instead of
// indexing past a vector.
int Axis(int direction) { return direction >= 0 && direction <= 2 ? direction : 1; }
}  // namespace

void CapsuleCollider::WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const {
    Vector3 s = glm::abs(transform()->LossyScale());
    int ax = Axis(direction);
    // The larger cross scale keeps the section round. Scale (2, 3, 1) along Y with radius 0.5 and
    // height 2 gives world radius 1 and half = 3 - 1 = 2.
    float across = std::max(s[(ax + 1) % 3], s[(ax + 2) % 3]);
    worldRadius = std::abs(radius) * across;
    float half = std::max(std::abs(height) * s[ax] * 0.5f - worldRadius, 0.0f);
    Vector3 dir(0.0f);
    dir[ax] = 1.0f;
    Vector3 c = WorldCenter();
    Vector3 d = transform()->Rotation() * dir * half;
    a = c - d;
    b = c + d;
}

Bounds CapsuleCollider::ComputeBounds() const {
    Vector3 a, b;
    float r;
    WorldSegment(a, b, r);
    return Engine::Bounds::FromMinMax(glm::min(a, b) - Vector3(r), glm::max(a, b) + Vector3(r));
}

bool CapsuleCollider::OverlapsSphere(const Vector3& c, float r) const {
    Vector3 a, b;
    float cr;
    WorldSegment(a, b, cr);
    Vector3 ab = b - a;
    float len2 = glm::dot(ab, ab);
    // Nearest point on the segment, as a fraction from a; a sphere-like capsule has a == b, and
    // the test avoids dividing by zero.
    float t = len2 > 0 ? Mathf::Clamp01(glm::dot(c - a, ab) / len2) : 0.0f;
    Vector3 d = c - (a + ab * t);
    float reach = cr + r;
    return glm::dot(d, d) <= reach * reach;
}

ColliderShape CapsuleCollider::Shape() const {
    Vector3 a, b;
    float r;
    WorldSegment(a, b, r);
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.radius = r;
    // Straight part only, without the caps: 4 in the example above.
    s.height = glm::length(b - a);
    s.axis = Axis(direction);
    return s;
}

}  // namespace Engine
