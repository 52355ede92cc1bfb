/*
 * Run finds the pool by the object's own name, then a coroutine checks the particle system frame
 * by frame and releases it once it has finished.
 */
#include "core/pools/AutoReturnToPool.h"

#include "engine/core/GameObject.h"

namespace CoreTemplate::Scripts::Core {

SLURP_COMPONENT(AutoReturnToPool, "AutoReturnToPool");

void AutoReturnToPool::Awake() { _particles = GetComponent<Engine::ParticleSystem>(); }

void AutoReturnToPool::Run() {
    _objectPool = ObjectPoolManager::I()->GetPool<Engine::ParticleSystem>(gameObject()->Name());
    if (!_objectPool) return;
    StartCoroutine(ReturnToPoolWhenComplete());
}

Engine::Routine AutoReturnToPool::ReturnToPoolWhenComplete() {
    // Tested again after the loop: an effect destroyed during the wait reads as empty and is not
    // released.
    Engine::Ref<Engine::ParticleSystem> particles = _particles;
    while (particles && particles->IsAlive(true)) co_await Engine::NextFrame();
    if (particles) _objectPool.Release(particles.Get());
}

}  // namespace CoreTemplate::Scripts::Core
