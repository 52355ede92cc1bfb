#pragma once
// One "+N" experience pop-up of the player panel, living in the "XpUi" pool: it rises by
// `yOffset` UI units while fading out over `duration` seconds, then returns to its pool.
#include "core/pools/ObjectPoolManager.h"
#include "engine/core/Component.h"
#include "engine/tween/Ease.h"
#include "engine/ui/Label.h"

namespace UI {

class XpPopup : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Label> text;               // shows "+{0}"; unset: the label on this object
    Engine::Ease flyEase = Engine::Ease::OutCirc;  // of the rise
    Engine::Ease fadeEase = Engine::Ease::InCirc;  // of the fade
    float duration = 0.5f;                         // seconds of rise and fade
    float yOffset = 100.0f;                        // UI units above the start

    void VisitFields(Engine::FieldVisitor& v) override;
    // Plays the pop-up for `xp`, `x` UI units sideways of the container, and gives itself back
    // to `pool` when the fade completes.
    void PopUp(float xp, CoreTemplate::Scripts::Core::Pool<XpPopup> pool, float x = 0.0f);

    // "+5" for 5 (and for 4.9999995, a sum of fractions), "+2.5" for 2.5: whole numbers when
    // whole, else one decimal.
    static std::string FormatGain(float xp);
};

}  // namespace UI
