#pragma once
// A pooled copy of a target's icon that jumps from an eaten object's screen position to the
// target's card; on landing it reports the target collected and goes back to its pool.
#include "core/pools/ObjectPoolManager.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace UI {

class Target;

class FlyingItemImage : public Engine::Behaviour {
public:
    static constexpr float JumpPower = 50.0f;  // screen pixels
    static constexpr float FlightSeconds = 0.9f;

    Engine::Ref<Engine::Image> image;  // authored; this object's own image when unset

    FlyingItemImage() = default;
    FlyingItemImage(const FlyingItemImage& o) : Behaviour(o), image(o.image) {}
    void VisitFields(Engine::FieldVisitor& v) override;

    void Activate(const Engine::Vector3& screenPosition, Target* target,
                  CoreTemplate::Scripts::Core::Pool<FlyingItemImage> pool);
};

}  // namespace UI
