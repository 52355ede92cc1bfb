#pragma once
// The look of a skin model's body, authored as plain data: it gives the deformable renderer on
// its object a blob mesh (a sphere resting on y = 0) and a glossy lit material in the skin's
// colours when they are not set, and every frame it turns the animator's "squash", "stretch"
// and "wobble" floats (written by the state clips) into the body's deformation, on top of an
// authored resting wobble. Wherever something hides the body from the camera, a see-through
// silhouette in the skin's colour shows where the slime is.
#include <memory>

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/ui/Animator.h"

namespace Gameplay {

class SlimeBody : public Engine::Behaviour {
public:
    Engine::Color color{0.4f, 0.85f, 0.35f, 1.0f};
    Engine::Color emissionColor{0.0f, 0.0f, 0.0f, 1.0f};
    float glossiness = 0.85f;      // 0..1
    float rimStrength = 0.6f;      // 0..1
    float restingWobble = 0.02f;   // mesh units
    float wobbleFrequency = 1.5f;  // per second
    float silhouette = 0.9f;       // opacity of the see-through silhouette behind occluders; 0: none

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    // The shared blob mesh: a unit-diameter sphere whose base sits at y = 0.
    static std::shared_ptr<Engine::Mesh> BlobMesh();

private:
    Engine::Ref<Engine::SkinnedMeshRenderer> _renderer;
    Engine::Ref<Engine::Animator> _animator;
};

}  // namespace Gameplay
