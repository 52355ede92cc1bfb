#pragma once
// A pooled copy of a target's icon that flies from an eaten object's screen position to the
// target's card; on landing it reports the target collected and goes back to its pool.
//
// The flight is an arc that bows a little to one side (a different side and height for every
// icon, so a stream of icons fans out instead of stacking into a column), shrinks the icon to
// the card's size, and steers to where the card is at every moment, so an icon still lands on
// its card while the cards slide.
#include "core/pools/ObjectPoolManager.h"
#include "engine/core/Component.h"
#include "engine/core/Random.h"
#include "engine/ui/Image.h"

namespace UI {

class Target;

class FlyingItemImage : public Engine::Behaviour {
public:
    static constexpr float JumpPower = 50.0f;  // screen pixels the arc rises at the least
    static constexpr float FlightSeconds = 0.9f;

    Engine::Ref<Engine::Image> image;  // authored; this object's own image when unset
    float endScale = 0.6f;             // of the icon at landing, against its start size

    FlyingItemImage() = default;
    void VisitFields(Engine::FieldVisitor& v) override;

    void Activate(const Engine::Vector3& screenPosition, Target* target, Scripts::Core::Pool<FlyingItemImage> pool);

    // Position on the arc at share `t` (0..1) of the flight from `from` to `to`, screen pixels.
    static Engine::Vector2 ArcPoint(const Engine::Vector2& from, const Engine::Vector2& to, const Engine::Vector2& bow, float t);

};

}  // namespace UI
