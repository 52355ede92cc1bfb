#pragma once
// Outlines the edibles inside a sphere trigger around the slime that the slime can eat, and
// removes the outline when they leave. The sphere sits in the slime's scaled tree, so it grows
// with the slime. After each level step the slime asks for a re-scan, which only adds outlines.
#include "engine/core/Component.h"
#include "engine/physics/SphereCollider.h"

namespace Gameplay {

class OutlineManager : public Engine::Behaviour {
public:
    float outlineWidth = 8.0f;  // written into an outlined edible's material
    Engine::Ref<Engine::SphereCollider> triggerCollider;
    bool on = true;  // master switch

    void VisitFields(Engine::FieldVisitor& v) override;
    void Start() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerExit(Engine::Collider& other) override;

    void CheckInitialColliders();
    void HandleTrigger(Engine::Collider& other, bool isEntering);
};

}  // namespace Gameplay
