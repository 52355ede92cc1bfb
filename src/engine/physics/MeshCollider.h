#pragma once
// A mesh collider: triangles in local units (SetMesh, or the render mesh `sharedMesh`, or else
// the mesh of the MeshFilter on the same object, taken when the collider is enabled), or, with
// no triangles, the box of the local bounds set with SetLocalBounds. On a static object the
// triangles collide as they are; on a body (or with `convex`) their convex hull is used, as a
// moving triangle soup has no inside.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/physics/Collider.h"

namespace Engine {

class Mesh;

class MeshCollider : public Collider {
public:
    MeshCollider() = default;

    bool Convex() const { return convex; }
    void SetConvex(bool value);
    // Three indices per triangle. Indices past the vertex list are refused with an error
    // naming the object, and the mesh is left empty.
    void SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices);
    // Copies the mesh's triangles (a null mesh clears them).
    void SetSharedMesh(std::shared_ptr<Mesh> mesh);
    const std::shared_ptr<Mesh>& SharedMesh() const { return sharedMesh; }
    // Bounds in local units used when there are no triangles.
    void SetLocalBounds(const Engine::Bounds& local);
    const std::vector<Vector3>& Vertices() const { return _vertices; }
    const std::vector<uint32_t>& Indices() const { return _indices; }
    bool HasTriangles() const { return !_indices.empty(); }
    const Engine::Bounds& LocalBounds() const { return _localBounds; }

    bool OverlapsSphere(const Vector3& worldCenter, float worldRadius) const override;
    ColliderShape Shape() const override;
    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;

protected:
    Engine::Bounds ComputeBounds() const override;
    Vector3 ShapeOffset() const override;

private:
    bool convex = false;
    std::shared_ptr<Mesh> sharedMesh;
    std::vector<Vector3> _vertices;
    std::vector<uint32_t> _indices;
    Engine::Bounds _localBounds{Vector3(0.0f), Vector3(1.0f)};
    bool _boundsSet = false;
};

}  // namespace Engine
