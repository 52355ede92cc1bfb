// The physics world: collision shapes, shared between colliders of equal size.
#include "engine/physics/internal/PhysicsWorldImpl.h"

#include "engine/physics/MeshCollider.h"

namespace Engine {

namespace {
// The leading number keeps the kinds apart, so a sphere and a capsule of equal radius do not share
// a shape. Meshes are not looked up by key, as AcquireShape sends them to MakeMesh.
ShapeKey KeyOf(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: return {0, s.halfExtents.x, s.halfExtents.y, s.halfExtents.z, 0};
        case ColliderShape::Kind::Sphere: return {1, s.radius, 0, 0, 0};
        case ColliderShape::Kind::Capsule: return {2, s.radius, s.height, 0, s.axis};
        default: return {3, 0, 0, 0, 0};
    }
}

btCollisionShape* MakePrimitive(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: return new btBoxShape(Bt(glm::max(s.halfExtents, Vector3(1e-4f))));
        case ColliderShape::Kind::Sphere: return new btSphereShape(std::max(s.radius, 1e-4f));
        case ColliderShape::Kind::Capsule:
            // Bullet's plain capsule stands along y, so only x and z need their own classes.
            if (s.axis == 0) return new btCapsuleShapeX(std::max(s.radius, 1e-4f), s.height);
            if (s.axis == 2) return new btCapsuleShapeZ(std::max(s.radius, 1e-4f), s.height);
            return new btCapsuleShape(std::max(s.radius, 1e-4f), s.height);
        default: return nullptr;
    }
}
}  // namespace

btCollisionShape* PhysicsWorld::Impl::AcquireShape(ColRec& c) {
    ColliderShape s = c.col->Shape();
    if (s.kind == ColliderShape::Kind::Mesh) return MakeMesh(c, s);
    ShapeKey key = KeyOf(s);
    auto it = shapes.find(key);
    // A new entry starts at 0 and is counted just below: two equal boxes share one shape with 2
    // refs.
    if (it == shapes.end()) it = shapes.emplace(key, ShapeEntry{MakePrimitive(s), 0}).first;
    ++it->second.refs;
    c.cachedShape = true;
    c.key = key;
    return it->second.shape;
}

btCollisionShape* PhysicsWorld::Impl::MakeMesh(ColRec& c, const ColliderShape& s) {
    auto& mesh = static_cast<MeshCollider&>(*c.col);
    c.cachedShape = false;
    const auto& v = mesh.Vertices();
    const auto& idx = mesh.Indices();
    // Holds for triggers on a body as well as for its solids. The points are added without
    // updating the bounds, which are then worked out once.
    if (c.body || mesh.Convex()) {
        auto* hull = new btConvexHullShape();
        for (const Vector3& p : v) hull->addPoint(Bt(p * s.scale), false);
        hull->recalcLocalAabb();
        return hull;
    }
    c.triangles = new btTriangleMesh();
    // An incomplete last triple is skipped: 7 indices give two triangles.
    for (size_t i = 0; i + 2 < idx.size(); i += 3)
        c.triangles->addTriangle(Bt(v[idx[i]] * s.scale), Bt(v[idx[i + 1]] * s.scale), Bt(v[idx[i + 2]] * s.scale));
    // Bullet's shape reads the triangles in place, so c.triangles must live as long as the shape.
    return new btBvhTriangleMeshShape(c.triangles, true);
}

// Unused shapes are freed at the end of the next flush: until then a body that is about
// to be rebuilt may still point at them.
void PhysicsWorld::Impl::ReleaseShape(ColRec& c) {
    // Mesh shapes belong to one collider and go straight to the graveyard. A shared shape goes
    // there only when its last user releases it, and its entry is erased so that nobody can
    // acquire it again.
    if (!c.shape) return;
    if (!c.cachedShape) {
        graveyard.push_back({c.shape, c.triangles});
    } else if (auto it = shapes.find(c.key); it != shapes.end() && --it->second.refs == 0) {
        graveyard.push_back({it->second.shape, nullptr});
        shapes.erase(it);
    }
    c.shape = nullptr;
    c.triangles = nullptr;
    c.cachedShape = false;
}

void PhysicsWorld::Impl::FreeGraveyard() {
    for (auto& g : graveyard) {
        // The shape goes before the triangles it refers to.
        delete g.shape;
        delete g.triangles;
    }
    graveyard.clear();
}

}  // namespace Engine
