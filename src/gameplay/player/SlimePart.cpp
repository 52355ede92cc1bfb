/*
 * Runs one trail blob from the moment it is taken out of the pool until it goes back. Activate
 * tints it, places it near the player, sizes it by level and starts a delayed shrink, whose
 * completion releases it to the pool passed in. Since blobs are reused, each activation sets
 * position, rotation and scale afresh.
 */
#include "gameplay/player/SlimePart.h"

#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"

namespace Gameplay {

SLURP_COMPONENT(SlimePart, "SlimePart");

void SlimePart::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "shrinkDelay", shrinkDelay);
    Engine::Field(v, "shrinkDurationRange", shrinkDurationRange);
    Engine::Field(v, "longShrinkChance", longShrinkChance);
    Engine::Field(v, "longShrinkDuration", longShrinkDuration);
    Engine::Field(v, "positionOffsetRange", positionOffsetRange);
    Engine::Field(v, "meshRenderer", meshRenderer);
}

namespace {
// The engine's colour equality: squared distance of the four channels under 1e-10.
bool SameColor(const Engine::Color& a, const Engine::Color& b) {
    float d = 0.0f;
    for (int i = 0; i < 4; ++i) d += (a[i] - b[i]) * (a[i] - b[i]);
    return d < 9.9999994e-11f;
}
}  // namespace

void SlimePart::Activate(Engine::Transform* playerTransform, Scripts::Core::Pool<SlimePart> slimePartPool, int level,
                         const Engine::Color& slimeColor, const Engine::Color& emissionColor) {
    // A reused blob keeps its material's colours, so the material is touched only when the base
    // colour differs from the last one applied.
    if (!SameColor(slimeColor, _color)) {
        if (!meshRenderer) meshRenderer = GetComponent<Engine::MeshRenderer>();
        if (Engine::Material* m = meshRenderer ? meshRenderer->GetMaterial() : nullptr) {
            m->SetColor(Engine::Material::BaseColorId(), slimeColor);
            m->SetColor(Engine::Material::EmissionColorId(), emissionColor);
            m->EnableKeyword("_EMISSION");
        }
        _color = slimeColor;
    }
    Engine::Transform* t = transform();
    const float jitter = Engine::Random::Range(positionOffsetRange.x, positionOffsetRange.y);
    t->SetPosition(playerTransform->Position() - playerTransform->Right() * jitter);
    t->SetRotation(Engine::Quat::Euler(0.0f, Engine::Random::Range(0.0f, 360.0f), 0.0f));
    // One draw picks which range applies, a second the duration within it; a chance of 0 never
    // picks the long range.
    _lastDuration = Engine::Random::Value() < longShrinkChance
                        ? Engine::Random::Range(longShrinkDuration.x, longShrinkDuration.y)
                        : Engine::Random::Range(shrinkDurationRange.x, shrinkDurationRange.y);
    // The previous shrink ended at scale 0, so the size must be restored before the new tween
    // starts.
    t->SetLocalScale(Engine::Vector3(static_cast<float>(level)));
    Engine::Ref<SlimePart> self(this);
    Engine::DOScale(t, 0.0f, _lastDuration)
        .SetDelay(shrinkDelay)
        .SetEase(Engine::Ease::OutCubic)
        .OnComplete([self, slimePartPool]() mutable {
            // The check covers a blob destroyed before its shrink ends. The lambda holds its own
            // copy of the pool handle, and `mutable` lets it call Release on that copy.
            if (self) slimePartPool.Release(self.Get());
        });
}

}  // namespace Gameplay
