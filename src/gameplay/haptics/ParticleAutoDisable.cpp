/*
 * Looks up the particle system once and polls it on each update; without one, the object simply
 * stays active.
 */
#include "gameplay/haptics/ParticleAutoDisable.h"

#include "engine/core/GameObject.h"

namespace Gameplay {

SLURP_COMPONENT(ParticleAutoDisable, "ParticleAutoDisable");

void ParticleAutoDisable::Start() { _particles = GetComponent<Engine::ParticleSystem>(); }

void ParticleAutoDisable::Update() {
    if (_particles && !_particles->IsAlive()) gameObject()->SetActive(false);
}

}  // namespace Gameplay
