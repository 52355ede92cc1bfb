#pragma once
// The bonus level's chest opening as it is shown: it wobbles, then its lid springs up and
// tilts back while the glow behind it swells. Runs on real time, every time it is enabled.
#include "engine/core/Component.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/RectTransform.h"

namespace Panels {

class ChestOpen : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::RectTransform> lid;
    Engine::Ref<Engine::Transform> glow;
    float wobbleSeconds = 0.6f;
    Engine::Vector2 lidLift{0.0f, 110.0f};  // UI units the lid rises by
    float lidTilt = 22.0f;                  // degrees it tips back

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    bool Opened() const { return _opened; }

private:
    Engine::Sequence _sequence{};
    Engine::Vector2 _lidRest{};
    bool _restKnown{};
    bool _opened{};
};

}  // namespace Panels
