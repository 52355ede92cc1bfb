#pragma once
// On the template of a pooled particle effect: Run() returns the effect to the particle pool
// titled like its scene object once neither it nor its children show live particles.
#include "core/Scripts.h"
#include "core/pools/ObjectPoolManager.h"
#include "engine/core/Component.h"
#include "engine/render/ParticleSystem.h"

namespace CoreTemplate::Scripts::Core {

class AutoReturnToPool : public Engine::Behaviour {
public:
    void Awake() override;
    // Call after taking and placing the effect. No pool of that title: the effect stays.
    void Run();

private:
    Engine::Routine ReturnToPoolWhenComplete();

    Engine::Ref<Engine::ParticleSystem> _particles;
    Pool<Engine::ParticleSystem> _objectPool;
};

}  // namespace CoreTemplate::Scripts::Core
