#pragma once
// Switches its scene object off once the particle effect on it has finished (no live
// particles left and not emitting), so one-shot effects such as the level-up burst can simply
// be activated again next time.
#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

namespace Gameplay {

class ParticleAutoDisable : public Engine::Behaviour {
public:
    void Start() override;
    void Update() override;

private:
    Engine::Ref<Engine::ParticleSystem> _particles;
};

}  // namespace Gameplay
