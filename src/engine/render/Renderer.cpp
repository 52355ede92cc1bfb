/*
 * Keeps a renderer registered with the RenderSystem between OnEnable and OnDisable, and tracks in
 * `_instanced` whether the first material slot is its own or still shared.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

void Renderer::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Field(v, "materials", materials);
    Field(v, "castShadows", castShadows);
    Field(v, "receiveShadows", receiveShadows);
    Field(v, "silhouette", silhouette);
}

void Renderer::OnEnable() {
    if (auto* rs = RenderSystem::Current()) rs->Register(this);
}

void Renderer::OnDisable() {
    if (auto* rs = RenderSystem::Current()) rs->Unregister(this);
}

void Renderer::SetSharedMaterial(std::shared_ptr<Material> m) {
    if (materials.empty()) materials.push_back(std::move(m));
    else materials[0] = std::move(m);
    // Makes the next GetMaterial copy again; otherwise the caller would edit the shared material.
    _instanced = false;
}

Material* Renderer::GetMaterial() {
    if (materials.empty() || !materials[0]) return nullptr;
    if (!_instanced) {
        materials[0] = std::make_shared<Material>(*materials[0]);
        _instanced = true;
    }
    return materials[0].get();
}

void Renderer::SetMaterial(std::shared_ptr<Material> m) {
    SetSharedMaterial(std::move(m));
    // Must come after SetSharedMaterial, which clears the flag; GetMaterial then returns this very
    // material, not a copy.
    _instanced = true;
}

Bounds Renderer::Bounds() const {
    Engine::Bounds b;
    b.center = transform()->Position();
    return b;
}

}  // namespace Engine
