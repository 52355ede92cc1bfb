#pragma once
// Draws the mesh of the MeshFilter on its object with its material. Renderers that share a mesh
// and a material (or instances of one material) draw together in one instanced call.
#include "engine/core/Object.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/Renderer.h"

namespace Engine {

class MeshRenderer : public Renderer {
public:
    MeshRenderer() = default;

    const Mesh* DrawMesh() const override;
    Engine::Bounds Bounds() const override;

private:
    mutable Ref<MeshFilter> _filter{};
    mutable uint32_t _boundsVersion{}, _boundsMeshVersion{};
    mutable const Mesh* _boundsMesh{};
    mutable Engine::Bounds _bounds{};
};

}  // namespace Engine
