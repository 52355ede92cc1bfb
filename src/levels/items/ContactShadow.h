#pragma once
// On an item template's root: a soft dark patch on the floor under the item, so that everything
// on the floor sits on it even where the shadow map is coarse, points away or is off (the
// lowest quality). The patch is a child quad (one shared material and mesh: all patches draw
// together), kept flat on the floor under the item's footprint whatever the item does: it turns
// with the item's heading, stays on the floor while the item hops or is carried into the mouth,
// and shrinks as the item rises. Nothing is done while the item rests.
#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class Material;
}

namespace Generation {

class ContactShadow : public Engine::Behaviour {
public:
    // Authored.
    Engine::Vector2 size{1.0f, 1.0f};  // the item's footprint, x and z, item-local units
    float bottom = 0.0f;               // the item's lowest point, item-local y
    float spread = 1.8f;               // the patch's size over the footprint
    float strength = 0.55f;            // darkness in the middle, 0..1

    static constexpr float Lift = 0.012f;  // above the floor's top (world units): clear of it, under the item

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;

    Engine::Transform* Patch() const { return _patch.Get(); }
    // The one material of every patch of this darkness.
    static std::shared_ptr<Engine::Material> PatchMaterial(float strength);

private:
    void Place();
    Engine::Ref<Engine::Transform> _patch;
    uint32_t _seen = 0;  // the item's world version the patch was placed for
};

}  // namespace Generation
