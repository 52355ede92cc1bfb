#pragma once
// Triangle mesh asset: positions, normals, UVs and 32-bit indices, three per triangle (a, b, c)
// ordered so that cross(b - a, c - a) points out of the front face. The renderer uploads it on
// first use and again when Version() changes.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Bounds.h"
#include "engine/core/Math.h"

namespace Engine {

class Mesh : public Asset {
public:
    Mesh() = default;
    explicit Mesh(std::string name) : _name(std::move(name)) {}
    ~Mesh() override;
    Mesh(const Mesh&) = delete;
    Mesh& operator=(const Mesh&) = delete;

    const std::string& Name() const { return _name; }
    void SetName(std::string name) { _name = std::move(name); }

    // Sizes must match: one normal and one UV per vertex (missing ones are filled with zeros
    // by RecalculateBounds's caller, Validate()).
    std::vector<Vector3> vertices;
    std::vector<Vector3> normals;
    std::vector<Vector2> uvs;
    std::vector<uint32_t> indices;

    const Bounds& GetBounds() const { return _bounds; }
    void RecalculateBounds();
    // Recomputes smooth normals from the triangles (area weighted).
    void RecalculateNormals();
    // Checks the arrays fit together; on a fault logs one error naming the mesh, repairs what it
    // can (pads normals/UVs, drops out-of-range triangles) and returns false.
    bool Validate();
    // Call after editing the arrays: recomputes bounds and tells the renderer to re-upload.
    void MarkChanged();

    size_t TriangleCount() const { return indices.size() / 3; }

    // Simpler stand-ins (the shared primitives have them; other meshes none). The renderer
    // draws lods[i].mesh once the mesh's bounds cover less than lods[i].maxScreenHeight of the
    // view's height (fractions, largest first), and `shadowCaster` in the shadow pass.
    // A stand-in for crowds is drawn only where many items of a view would draw it (the
    // renderer decides): a batch of its own costs a draw call, worth it for thousands of specks.
    struct Lod {
        std::shared_ptr<Mesh> mesh;
        float maxScreenHeight = 0;
        bool forCrowds = false;
    };
    std::vector<Lod> lods;
    std::shared_ptr<Mesh> shadowCaster;
    // The mesh to draw at a screen height (fraction of the view); this mesh without lods.
    // Without `crowds` the stand-ins for crowds are passed over.
    const Mesh* ForScreenHeight(float fraction, bool crowds = true) const;
    const Mesh* ShadowCaster() const { return shadowCaster ? shadowCaster.get() : this; }
    uint32_t Version() const { return _version; }

    // Renderer-owned GL names (vertex array, vertex buffer, index buffer) and uploaded version.
    mutable uint32_t gpuVao = 0, gpuVbo = 0, gpuIbo = 0, gpuVersion = 0;
    // Set by the GL renderer while it runs: queues the three names for deletion.
    static inline void (*ReleaseGpuHook)(uint32_t vao, uint32_t vbo, uint32_t ibo) = nullptr;

private:
    std::string _name;
    Bounds _bounds;
    uint32_t _version = 1;
};

}  // namespace Engine
