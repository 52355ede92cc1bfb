#pragma once
// One "+N" experience pop-up of the player panel, living in the "XpUi" pool: it rises by
// `yOffset` UI units while fading out over `duration` seconds, then returns to its pool.
// Given a point in the world (the slime's mouth) it stands over that point's place on screen
// every frame, so the number rises out of the slime wherever the camera looks from.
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
    void PopUp(float xp, Scripts::Core::Pool<XpPopup> pool, float x = 0.0f);
    // The same, rising from `anchor` (followed while it lives) lifted `lift` metres, in screen space.
    void PopUpAt(float xp, Scripts::Core::Pool<XpPopup> pool, Engine::Transform* anchor, float lift, float x = 0.0f);

    void LateUpdate() override;

    // "+5" for 5, 4.6 or 4.9999995 (a sum of fractions): the player reads whole points; the
    // panel carries what the rounding leaves over into the next pop-up.
    static std::string FormatGain(float xp);
    // UI units risen so far, 0 at the start, `yOffset` at the end.
    float Rise() const { return _rise; }

private:
    void Play(float xp, Scripts::Core::Pool<XpPopup> pool);
    void Place();

    Engine::Ref<Engine::Transform> _anchor;  // null: the pop-up stands in its container
    Engine::Vector3 _lastAnchor;             // where the anchor was last seen, world space
    float _lift = 0.0f;                      // metres above the anchor
    float _x = 0.0f;                         // sideways lane, UI units
    float _rise = 0.0f;
    bool _anchored = false;
};

}  // namespace UI
