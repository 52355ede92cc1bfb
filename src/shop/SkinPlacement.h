#pragma once
// The stage of the shop's skin preview (one per scene): shows one model at a time as its child,
// on the rendering layer "SkinRender", which only the preview camera draws (the level's
// cameras leave the layer out, so the model and its shadow never show in the level). The
// model is a plain look: physics and sound components are taken off before it wakes.
#include <memory>
#include <string>

#include "core/services/Singleton.h"
#include "engine/assets/Template.h"
#include "engine/render/Camera.h"
#include "shop/Rotator.h"

namespace Gameplay {

class SkinPlacement : public Scripts::Core::Singleton<SkinPlacement> {
public:
    static constexpr const char* RenderLayer = "SkinRender";
    // The layer index the game gives "SkinRender" (named on first use when nothing named it).
    static constexpr int DefaultRenderLayerIndex = 8;
    static int RenderLayerIndex();

    // Authored.
    Engine::Ref<Rotator> rotator;
    Engine::Ref<Engine::Camera> previewCamera;  // draws only "SkinRender"; off while no one shows it

    SkinPlacement() = default;
    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;

    // Replaces the shown model with a new instance of `model` (the angle back to 0). A null or
    // empty template clears the stage.
    void InstantiateModel(const std::shared_ptr<Engine::Template>& model);
    Engine::GameObject* CurrentModel() const { return _currentModel.Get(); }

    // Puts `root` and every descendant, inactive ones included, on `layer`.
    static void SetLayerRecursively(Engine::GameObject* root, int layer);

private:
    Engine::Ref<Engine::GameObject> _currentModel{};
    Engine::Ref<Engine::GameObject> _staging{};  // inactive: models are trimmed here before waking
};

}  // namespace Gameplay
