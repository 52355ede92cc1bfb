/*
 * Swaps the model on the preview stage and keeps it apart from the level. InstantiateModel builds
 * each copy under an inactive holder, trims it and sets its layer there, and only then moves it to
 * the stage, so it wakes already stripped. Awake limits the preview camera to the same layer and
 * leaves it off until a view turns it on.
 */
#include "shop/SkinPlacement.h"

#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace Gameplay {

SLURP_COMPONENT(SkinPlacement, "SkinPlacement");

void SkinPlacement::VisitFields(Engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    Engine::Field(v, "rotator", rotator);
    Engine::Field(v, "previewCamera", previewCamera);
}

int SkinPlacement::RenderLayerIndex() {
    int layer = Engine::LayerMask::NameToLayer(RenderLayer);
    if (layer >= 0) return layer;
    // Naming the slot lets later lookups succeed at the test above.
    Engine::LayerMask::SetLayerName(DefaultRenderLayerIndex, RenderLayer);
    return DefaultRenderLayerIndex;
}

void SkinPlacement::Awake() {
    Singleton::Awake();
    // A culling mask holds one bit per layer: index 8 gives 1 << 8, or 256.
    const uint32_t layerBit = 1u << RenderLayerIndex();
    if (previewCamera) {
        previewCamera->cullingMask = layerBit;
        previewCamera->SetEnabled(false);
    }
    Engine::Camera* main = Engine::Camera::Main();
    if (main && (main->cullingMask & layerBit))
        Engine::Log::Warning(
            "SkinPlacement: the main camera draws the \"SkinRender\" layer; shop previews would show in the level.");
}

void SkinPlacement::SetLayerRecursively(Engine::GameObject* root, int layer) {
    if (!root) return;
    root->SetLayer(layer);
    Engine::Transform* t = root->transform();
    for (int i = 0; i < t->ChildCount(); ++i) SetLayerRecursively(t->GetChild(i)->gameObject(), layer);
}

namespace {
// Physics bodies, colliders and sounds of a model would act in the level: a preview is a look.
void StripBehaviour(Engine::GameObject* model) {
    // Removed immediately, not queued, because the model is woken shortly after this returns.
    for (auto* c : model->GetComponentsInChildren<Engine::Collider>(true)) Engine::Object::DestroyImmediate(c);
    for (auto* b : model->GetComponentsInChildren<Engine::Rigidbody>(true)) Engine::Object::DestroyImmediate(b);
    for (auto* s : model->GetComponentsInChildren<Engine::AudioSource>(true)) Engine::Object::DestroyImmediate(s);
}
}  // namespace

void SkinPlacement::InstantiateModel(const std::shared_ptr<Engine::Template>& model) {
    if (Engine::GameObject* old = _currentModel.Get()) {
        // Hidden first, so the old model cannot show beside the new one should its destruction
        // come later.
        old->SetActive(false);
        Engine::Object::Destroy(old);
    }
    // Cleared before the template check, so CurrentModel is null when there is nothing to show.
    _currentModel = Engine::Ref<Engine::GameObject>();
    if (rotator) rotator->ResetRotation();
    if (!model || !model->Root()) {
        Engine::Log::Warning("SkinPlacement: no model to show.");
        return;
    }
    // The holder is made on first use and kept for later models.
    if (!_staging) {
        Engine::GameObject* staging = Engine::GameObject::Create("Staging");
        staging->SetActive(false);
        staging->transform()->SetParent(transform(), false);
        _staging = Engine::Ref<Engine::GameObject>(staging);
    }
    Engine::GameObject* instance = Engine::Instantiate(model->Root(), _staging->transform(), false);
    StripBehaviour(instance);
    SetLayerRecursively(instance, RenderLayerIndex());
    instance->transform()->SetParent(transform(), false);  // wakes it
    _currentModel = Engine::Ref<Engine::GameObject>(instance);
}

}  // namespace Gameplay
