#pragma once
// A blob of slime dropped behind the moving slime ("SlimePart" pool): it appears at the slime's
// level as its size, waits `shrinkDelay`, shrinks away (about one in five slowly) and returns
// to its pool.
#include "core/pools/ObjectPoolManager.h"
#include "engine/core/Component.h"
#include "engine/render/MeshRenderer.h"

namespace Gameplay {

class SlimePart : public Engine::Behaviour {
public:
    float shrinkDelay = 0.15f;                           // seconds
    Engine::Vector2 shrinkDurationRange{0.3f, 0.5f};     // seconds (min, max)
    float longShrinkChance = 0.2f;                       // 0..1
    Engine::Vector2 longShrinkDuration{1.75f, 2.25f};    // seconds (min, max)
    Engine::Vector2 positionOffsetRange{-0.03f, 0.03f};  // sideways jitter, world units
    Engine::Ref<Engine::MeshRenderer> meshRenderer;

    SlimePart() = default;
    void VisitFields(Engine::FieldVisitor& v) override;

    void Activate(Engine::Transform* playerTransform, Scripts::Core::Pool<SlimePart> slimePartPool, int level,
                  const Engine::Color& slimeColor, const Engine::Color& emissionColor);

    // Seconds of the last shrink chosen (delay excluded), for tests.
    float LastShrinkDuration() const { return _lastDuration; }
    const Engine::Color& AppliedColor() const { return _color; }

private:
    Engine::Color _color{0, 0, 0, 0};
    float _lastDuration{};
};

}  // namespace Gameplay
