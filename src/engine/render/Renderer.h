#pragma once
// Base of everything drawn with materials: mesh renderers and the deformable skinned renderer.
// A renderer registers with the RenderSystem while it is enabled and its object is active.
#include <memory>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/Component.h"
#include "engine/render/Material.h"

namespace Engine {

class Mesh;
class SkinnedMeshRenderer;

class Renderer : public Behaviour {
public:
    Renderer() = default;
    ~Renderer() override = default;

    // Authored. Sub-meshes are not split: the first material draws the whole mesh.
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;
    // Opacity (0..1) of a see-through silhouette drawn where other geometry hides this renderer,
    // in its material's base colour plus emission; 0 draws none. Costs one extra draw call. It
    // shows only behind occluders standing clear of the surface, by at least the renderer's
    // smallest half-size, so that the object's own parts (eyes, a hat) never trigger it.
    float silhouette = 0;

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // The shared material (first slot), or null.
    Material* SharedMaterial() const { return materials.empty() ? nullptr : materials[0].get(); }
    std::shared_ptr<Material> SharedMaterialPtr() const { return materials.empty() ? nullptr : materials[0]; }
    void SetSharedMaterial(std::shared_ptr<Material> m);
    // This renderer's own instance of its material, made on first call (a copy of the shared one;
    // later changes to the shared material no longer reach it). Null when there is no material.
    Material* GetMaterial();
    // Replaces the material; the given one is used as it is (it becomes this renderer's own).
    void SetMaterial(std::shared_ptr<Material> m);
    bool HasMaterialInstance() const { return _instanced; }

    // The mesh drawn, or null (nothing is drawn then).
    virtual const Mesh* DrawMesh() const = 0;
    // The deformable renderer this is, or null: what the renderer asks every frame instead of a cast.
    virtual const SkinnedMeshRenderer* AsSkinned() const { return nullptr; }
    // World-space box around what is drawn (empty at the object's position without a mesh).
    virtual Engine::Bounds Bounds() const;

    // Index in the RenderSystem's list while registered (-1 otherwise); the system's business.
    int registryIndex{-1};

private:
    bool _instanced{};
};

}  // namespace Engine
