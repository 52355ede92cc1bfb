#pragma once
// Endless hopping of a circle item: a relative local jump of zero offset, looping. The edible
// disables it when the item is eaten.
#include "engine/core/Component.h"
#include "engine/tween/Tween.h"

namespace Generation {

class InfiniteJump : public Engine::Behaviour {
public:
    static constexpr float JumpPower = 0.05f;  // jump height, local units
    static constexpr float Duration = 0.5f;    // seconds per hop

    void Start() override;
    void OnDisable() override;

private:
    Engine::Tween _jump;
};

}  // namespace Generation
