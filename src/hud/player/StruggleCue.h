#pragma once
// The struggle told without colour: while the slime strains against something too big, a
// white badge with a bold "!" hangs just above its head on the HUD and wobbles (held still with
// reduced motion). The red flush says the same to those who see red; this says it to those
// who do not, in any light and on any skin.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace UI {

class StruggleCue : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::RectTransform> mark;  // the badge; shown only while struggling
    float headroom = 1.1f;                    // the slime's height, times its scale: the badge sits above it
    float wobbleDegrees = 12.0f;              // swing of the badge
    float wobblePeriod = 0.35f;               // seconds of one swing

    void VisitFields(Engine::FieldVisitor& v) override;
    void LateUpdate() override;
    bool Shown() const;

private:
    float _phase = 0.0f;
};

}  // namespace UI
