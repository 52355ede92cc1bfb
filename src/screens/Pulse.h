#pragma once
// Makes its object breathe: the scale swings between 1 and `scale` and back, forever, while
// the object is active (the "tap to play" caption, hints). Runs on real time.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Panels {

class Pulse : public Engine::Behaviour {
public:
    // Authored.
    float scale = 1.08f;
    float period = 0.9f;  // seconds for one swing out

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

private:
    Engine::Tween _tween;
};

}  // namespace Panels
