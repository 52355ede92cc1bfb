/*
 * Gives a collider its shape from triangles, or from a local box when it has none. SetMesh is the
 * one place where geometry enters: it checks the indices, stores the data and derives the local
 * bounds. OnEnable, SetSharedMesh and direct callers all go through it. Bounds, sphere tests and
 * the shape record then combine that local data with the current transform, so moving the object
 * needs no rebuild here.
 */
#include "engine/physics/MeshCollider.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

namespace Engine {

SLURP_COMPONENT(MeshCollider, "MeshCollider");

void MeshCollider::VisitFields(FieldVisitor& v) {
    Collider::VisitFields(v);
    Field(v, "convex", convex);
    Field(v, "sharedMesh", sharedMesh);
}

// Like engines do: a mesh collider with nothing set takes its object's render mesh.
void MeshCollider::OnEnable() {
    // Geometry or bounds that were set earlier win; only an untouched collider looks for a mesh,
    // sharedMesh first and then the MeshFilter.
    if (_indices.empty() && !_boundsSet) {
        const Mesh* mesh = sharedMesh.get();
        if (!mesh)
            if (auto* filter = GetComponent<MeshFilter>()) mesh = filter->GetMesh();
        // SetMesh takes its vectors by value, so the collider keeps its own copy and later edits
        // to the Mesh do not reach it.
        if (mesh) SetMesh(mesh->vertices, mesh->indices);
    }
    // Registration comes last, so the collider already has its mesh when the world receives it.
    Collider::OnEnable();
}

void MeshCollider::SetSharedMesh(std::shared_ptr<Mesh> mesh) {
    sharedMesh = std::move(mesh);
    if (sharedMesh) SetMesh(sharedMesh->vertices, sharedMesh->indices);
    else SetMesh({}, {});
}

void MeshCollider::SetConvex(bool value) {
    if (convex == value) return;
    convex = value;
    ShapeChanged();
}

void MeshCollider::SetMesh(std::vector<Vector3> vertices, std::vector<uint32_t> indices) {
    bool valid = indices.size() % 3 == 0;
    // With 4 vertices the highest index allowed is 3. One bad index rejects the whole mesh, which
    // lets later code index _vertices without checking.
    for (uint32_t i : indices) valid = valid && i < vertices.size();
    if (!valid) {
        Log::Error("MeshCollider on '" + Name() + "': the mesh has " + std::to_string(indices.size()) + " indices for " +
                   std::to_string(vertices.size()) +
                   " vertices (need whole triangles and indices within the vertices); the mesh is left empty");
        vertices.clear();
        indices.clear();
    }
    _vertices = std::move(vertices);
    _indices = std::move(indices);
    if (!_vertices.empty()) {
        // Starts as a zero-size box on the first vertex; starting from a default box would wrongly
        // pull the origin into the bounds.
        Engine::Bounds b(_vertices[0], Vector3(0.0f));
        for (const Vector3& p : _vertices) b.Encapsulate(p);
        _localBounds = b;
    }
    ShapeChanged();
}

void MeshCollider::SetLocalBounds(const Engine::Bounds& local) {
    _localBounds = local;
    // Stops OnEnable from replacing these bounds with those of a render mesh.
    _boundsSet = true;
    ShapeChanged();
}

// Without triangles the shape is the box of the local bounds, centred on their centre.
Vector3 MeshCollider::ShapeOffset() const { return HasTriangles() ? center : center + _localBounds.center; }

Bounds MeshCollider::ComputeBounds() const {
    const Matrix4& m = transform()->LocalToWorldMatrix();
    Vector3 mn = _localBounds.Min() + center, mx = _localBounds.Max() + center;
    Engine::Bounds out(Vector3(m * Vector4(mn, 1.0f)), Vector3(0.0f));
    // The bits of i choose min or max per axis: i = 5 is (max x, min y, max z). Corner 0 already
    // seeded the box. Under rotation the result can be larger than the mesh itself, since it
    // encloses the local box.
    for (int i = 1; i < 8; ++i) {
        Vector3 p((i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z);
        out.Encapsulate(Vector3(m * Vector4(p, 1.0f)));
    }
    return out;
}

namespace {
// The point of triangle abc nearest to p (Ericson, Real-Time Collision Detection 5.1.5).
Vector3 ClosestOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    // Tests the corners first, then the edges, then the face, using dot products of the edges ab
    // and ac with the vectors from each corner to p.
    Vector3 ab = b - a, ac = c - a, ap = p - a;
    float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    Vector3 bp = p - b;
    float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    float vc = d1 * d4 - d3 * d2;
    // For a = (0, 0, 0), b = (4, 0, 0), c = (0, 4, 0) and p = (1, -1, 0), d1 is 4 and d3 is -12,
    // so the point lies 4/16 along ab, at (1, 0, 0).
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    Vector3 cp = p - c;
    float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0) return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // Here p projects inside the face; dividing by the sum turns vb and vc into the weights of b
    // and c.
    float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}
}  // namespace

// With triangles: touching the surface (a sphere wholly inside a closed mesh is not found).
bool MeshCollider::OverlapsSphere(const Vector3& c, float r) const {
    if (!HasTriangles()) {
        Quaternion inv = glm::inverse(transform()->Rotation());
        Vector3 local = inv * (c - WorldCenter());
        // The extents are already half sizes, so there is no factor of 0.5.
        Vector3 h = glm::abs(_localBounds.extents * transform()->LossyScale());
        Vector3 d = local - glm::clamp(local, -h, h);
        return glm::dot(d, d) <= r * r;
    }
    // A cheap rejection before walking the triangles. The constructor takes a full size, hence 2 *
    // r for extents of r.
    if (!ComputeBounds().Intersects(Engine::Bounds(c, Vector3(2 * r)))) return false;
    const Matrix4& m = transform()->LocalToWorldMatrix();
    auto world = [&](uint32_t i) { return Vector3(m * Vector4(_vertices[i] + center, 1.0f)); };
    for (size_t i = 0; i + 2 < _indices.size(); i += 3) {
        Vector3 q = ClosestOnTriangle(c, world(_indices[i]), world(_indices[i + 1]), world(_indices[i + 2]));
        if (glm::dot(q - c, q - c) <= r * r) return true;
    }
    return false;
}

ColliderShape MeshCollider::Shape() const {
    ColliderShape s;
    if (HasTriangles()) {
        s.kind = ColliderShape::Kind::Mesh;
        // The scale keeps its sign for the mesh vertices, while the box branch needs non-negative
        // half sizes.
        s.scale = transform()->LossyScale();
    } else {
        s.kind = ColliderShape::Kind::Box;
        s.halfExtents = glm::abs(_localBounds.extents * transform()->LossyScale());
    }
    return s;
}

}  // namespace Engine
