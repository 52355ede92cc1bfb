#pragma once
// Keeps its object at the offset it had from `target` before its first frame, closing the gap
// exponentially every physics step: lerp by clamp01(followSmoothness x step), so 5 at a 0.02 s
// step closes 10 % of the remaining distance per step. FollowingTarget false holds it still.
#include "core/Scripts.h"
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace CoreTemplate::Scripts::Core {

class FollowCamera : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Transform> target;  // authored; none: the camera stays put
    float followSmoothness = 5.0f;          // authored, per second

    FollowCamera() = default;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Start() override;
    void FixedUpdate() override;

    bool FollowingTarget() const { return _followingTarget; }
    void SetFollowingTarget(bool value) { _followingTarget = value; }
    const Engine::Vector3& Offset() const { return _mOffset; }

private:
    bool _followingTarget = true;
    Engine::Vector3 _mOffset{};
    bool _targetIsSet{};
};

}  // namespace CoreTemplate::Scripts::Core
