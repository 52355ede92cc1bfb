#pragma once
// Colliders: the shapes of the physics world. A collider on an object with a Rigidbody, or on
// a descendant of one, joins that body and moves with it; a collider without a body is static
// (moving its transform by code moves it, like a kinematic body). A trigger collider has no
// contact response: it reports enter/stay/exit (see PhysicsWorld.h) instead.
//
// The collider is in the world while it is enabled on an object active in the hierarchy.
// Sizes are in the object's local units and follow its LossyScale.
#include <cstdint>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"

namespace Engine {

class Rigidbody;
namespace PhysicsDetail {
struct ColRec;
}

// What a collider looks like in world units, for the world's shape builder.
struct ColliderShape {
    enum class Kind { Box, Sphere, Capsule, Mesh };
    Kind kind = Kind::Box;
    Vector3 halfExtents{0.5f};  // box: world half sizes
    float radius = 0.5f;        // sphere and capsule, world units
    float height = 0.0f;        // capsule: length of the straight part between the caps
    int axis = 1;               // capsule: 0 = X, 1 = Y, 2 = Z
    Vector3 scale{1.0f};        // mesh: the lossy scale applied to the mesh vertices
};

class Collider : public Behaviour {
public:
    bool IsTrigger() const { return isTrigger; }
    void SetTrigger(bool value);
    const Vector3& Center() const { return center; }
    void SetCenter(const Vector3& c);

    // The body this collider belongs to (its object's or the nearest one above), or null.
    Rigidbody* AttachedRigidbody() const;
    // World-space axis-aligned bounds of the shape, exact for boxes, spheres and capsules.
    Engine::Bounds Bounds() const { return ComputeBounds(); }
    // The point of Bounds() nearest to `point`.
    Vector3 ClosestPointOnBounds(const Vector3& point) const { return ComputeBounds().ClosestPoint(point); }
    // The world position of the shape's centre (`center`, plus the bounds centre of a mesh
    // collider without triangles).
    Vector3 WorldCenter() const;

    // Exact overlap of the shape with a world sphere (touching counts).
    virtual bool OverlapsSphere(const Vector3& worldCenter, float worldRadius) const = 0;
    // The shape in world units at the transform's current scale.
    virtual ColliderShape Shape() const = 0;

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Engine: the world's record of this collider while it is registered.
    PhysicsDetail::ColRec* Record() const { return _record; }
    void SetRecord(PhysicsDetail::ColRec* r) { _record = r; }

protected:
    Collider() = default;
    virtual Engine::Bounds ComputeBounds() const = 0;
    // The shape's centre in local units.
    virtual Vector3 ShapeOffset() const { return center; }
    // Tells the world that the shape's size changed (call after changing an authored size).
    void ShapeChanged();

    bool isTrigger = false;
    Vector3 center{0.0f};  // local units, relative to the object's origin

private:
    PhysicsDetail::ColRec* _record{};  // the physics world's record while registered
};

}  // namespace Engine
