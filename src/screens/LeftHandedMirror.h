#pragma once
// Puts a HUD element on the other side of the screen for a left-handed player: its anchors,
// pivot and horizontal position are mirrored about the middle of its parent. What it was
// authored with is remembered at creation, so switching the setting back restores it exactly;
// the setting is followed while the element exists (it can be changed from the pause screen).
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace UI {

class LeftHandedMirror : public Engine::Behaviour {
public:
    void Awake() override;
    void OnDestroy() override;
    void OnComfortChanged(float value);
    bool Mirrored() const { return _mirrored; }

private:
    void Apply(bool mirrored);

    bool _known = false, _mirrored = false, _subscribed = false;
    Engine::Vector2 _anchorMin{0.5f}, _anchorMax{0.5f}, _pivot{0.5f}, _position{0.0f};
};

}  // namespace UI
