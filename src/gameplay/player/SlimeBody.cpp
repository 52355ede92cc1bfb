/*
 * Prepares a skin's renderer once and then drives its deformation from the animator each frame.
 * Awake finds or adds the renderer and fills in only what is unset, so an authored mesh or
 * material wins over the defaults. Update depends on the two references found there and does
 * nothing without them.
 */
#include "gameplay/player/SlimeBody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Immortal.h"
#include "engine/render/Material.h"
#include "engine/render/Primitives.h"

namespace Gameplay {

SLURP_COMPONENT(SlimeBody, "SlimeBody");

void SlimeBody::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "color", color);
    Engine::Field(v, "emissionColor", emissionColor);
    Engine::Field(v, "glossiness", glossiness);
    Engine::Field(v, "rimStrength", rimStrength);
    Engine::Field(v, "restingWobble", restingWobble);
    Engine::Field(v, "wobbleFrequency", wobbleFrequency);
    Engine::Field(v, "silhouette", silhouette);
}

std::shared_ptr<Engine::Mesh> SlimeBody::BlobMesh() {
    static Engine::Immortal<std::weak_ptr<Engine::Mesh>> storage;
    // The cache holds no ownership: the mesh lives while something uses it, and the next call
    // after that builds a new one.
    std::weak_ptr<Engine::Mesh>& cache = *storage;
    if (auto m = cache.lock()) return m;
    auto mesh = Engine::Primitives::Sphere(0.5f, 40, 24);
    // A radius of 0.5 spans -0.5 to 0.5, so the shift makes it 0 to 1 and scaling grows the body
    // upward from its base.
    for (auto& vertex : mesh->vertices) vertex.y += 0.5f;
    mesh->MarkChanged();
    cache = mesh;
    return mesh;
}

void SlimeBody::Awake() {
    _renderer = GetComponent<Engine::SkinnedMeshRenderer>();
    if (!_renderer) _renderer = gameObject()->AddComponent<Engine::SkinnedMeshRenderer>();
    _animator = GetComponentInParent<Engine::Animator>(true);
    if (!_renderer->sharedMesh) _renderer->sharedMesh = BlobMesh();
    if (!_renderer->SharedMaterial()) {
        auto m = std::make_shared<Engine::Material>(Engine::ShaderKind::Lit, "SlimeSkin");
        m->SetColor(Engine::Material::BaseColorId(), color);
        m->SetColor(Engine::Material::EmissionColorId(), emissionColor);
        m->SetFloat("_Glossiness", glossiness);
        m->SetFloat("_RimStrength", rimStrength);
        _renderer->SetMaterial(m);
    }
    _renderer->deform.wobbleAmplitude = restingWobble;
    _renderer->deform.wobbleFrequency = wobbleFrequency;
    _renderer->silhouette = silhouette;
}

void SlimeBody::Update() {
    if (!_renderer || !_animator) return;
    // The clips' values are limited before use: a squash of 1.2 becomes 0.9 and a negative one 0.
    _renderer->deform.squash = Engine::Mathf::Clamp(_animator->GetFloat("squash"), 0.0f, 0.9f);
    _renderer->deform.stretch = std::max(0.0f, _animator->GetFloat("stretch"));
    // The clip only adds to the rest value: a wobble of 0.05 on 0.02 gives 0.07, and a negative
    // one leaves 0.02.
    _renderer->deform.wobbleAmplitude = restingWobble + std::max(0.0f, _animator->GetFloat("wobble"));
}

}  // namespace Gameplay
