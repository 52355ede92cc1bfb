/*
 * Start records the offset from the target once, and FixedUpdate then eases the object toward the
 * target's position plus that offset.
 */
#include "core/cameras/FollowCamera.h"

#include "engine/core/Time.h"

namespace CoreTemplate::Scripts::Core {

SLURP_COMPONENT(FollowCamera, "FollowCamera");

void FollowCamera::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "target", target);
    Engine::Field(v, "followSmoothness", followSmoothness);
}

void FollowCamera::Start() {
    // Set only here, so a target assigned after Start is not followed.
    _targetIsSet = static_cast<bool>(target);
    if (_targetIsSet) _mOffset = transform()->Position() - target->Position();
}

void FollowCamera::FixedUpdate() {
    // A target destroyed later counts as unset.
    if (!_targetIsSet || !_followingTarget || !target) return;
    // The clamp prevents overshoot: 60 at a 0.02 s step gives 1.2, cut to 1.
    const float k = Engine::Mathf::Clamp01(followSmoothness * Engine::Time::FixedDeltaTime());
    transform()->SetPosition(Engine::Vec3::Lerp(transform()->Position(), target->Position() + _mOffset, k));
}

}  // namespace CoreTemplate::Scripts::Core
