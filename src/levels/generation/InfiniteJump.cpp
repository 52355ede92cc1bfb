#include "levels/generation/InfiniteJump.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Rigidbody.h"
#include "engine/tween/TransformTweens.h"

namespace Generation {

void InfiniteJump::Start() {
    if (auto* rb = GetComponent<Engine::Rigidbody>())
        rb->SetConstraints(rb->Constraints() | Engine::RigidbodyConstraints::FreezeRotationX |
                           Engine::RigidbodyConstraints::FreezeRotationY | Engine::RigidbodyConstraints::FreezeRotationZ);
    _jump = Engine::DOLocalJump(transform(), Engine::Vector3(0.0f), JumpPower, 1, Duration)
                .SetRelative(true)
                .SetLoops(-1, Engine::LoopType::Restart)
                .SetTarget(this);
}

// A disabled jump stops hopping (an eaten item must not keep bouncing in the mouth).
void InfiniteJump::OnDisable() { _jump.Kill(); }

}  // namespace Generation

SLURP_COMPONENT(Generation::InfiniteJump, "InfiniteJump");
