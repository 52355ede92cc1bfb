/*
 * Finds the mesh through the MeshFilter on the same object and caches its world bounds.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine {

const Mesh* MeshRenderer::DrawMesh() const {
    Ref<MeshFilter>& filter = _filter;
    if (!filter) filter = gameObject()->GetComponent<MeshFilter>();
    return filter ? filter->GetMesh() : nullptr;
}

Bounds MeshRenderer::Bounds() const {
    const Mesh* mesh = DrawMesh();
    if (!mesh) return Renderer::Bounds();
    uint32_t version = transform()->WorldVersion();
    // Any of the three can change alone: the object moves, the filter gets another mesh, or the
    // same mesh is edited and marked changed.
    if (version != _boundsVersion || mesh != _boundsMesh || mesh->Version() != _boundsMeshVersion) {
        _bounds = TransformBounds(mesh->GetBounds(), transform()->LocalToWorldMatrix());
        _boundsVersion = version;
        _boundsMesh = mesh;
        _boundsMeshVersion = mesh->Version();
    }
    return _bounds;
}

}  // namespace Engine

SLURP_COMPONENT(Engine::MeshRenderer, "MeshRenderer");
