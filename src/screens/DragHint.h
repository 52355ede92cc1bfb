#pragma once
// The first level's control hint in motion: a finger holds the knob of a drawn joystick and
// drags it from side to side, on real time, while its object is active.
#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"

namespace Panels {

class DragHint : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::RectTransform> knob;    // moves along x
    Engine::Ref<Engine::RectTransform> hand;    // follows the knob, fingertip on it
    float distance = 150.0f;                    // UI units either side of the centre
    float period = 1.6f;                        // seconds for one drag there and back
    Engine::Vector2 handOffset{40.0f, -70.0f};  // from the knob's centre to the hand's

    DragHint() = default;
    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void Update() override;

    // Knob offset at `seconds` into the loop: eased side to side, resting briefly at each end.
    float OffsetAt(float seconds) const;

private:
    void Place();
    float _time{};
};

}  // namespace Panels
