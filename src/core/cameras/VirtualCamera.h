#pragma once
// A camera pose marker for the CameraBrain: its scene object's world position and rotation are
// the pose. The brain keeps exactly the active one's object active.
#include "core/Scripts.h"
#include "engine/core/Component.h"

namespace CoreTemplate::Scripts::Core {

class VirtualCamera : public Engine::Behaviour {
public:
    VirtualCamera() = default;
};

}  // namespace CoreTemplate::Scripts::Core
