#pragma once
// Keeps a world-space object facing the camera: after every frame's updates it takes the main
// camera's orientation.
#include "engine/core/Component.h"

namespace Engine {
class Camera;
}

namespace UI {

class Billboard : public Engine::Behaviour {
public:
    Billboard() = default;

    void Start() override;
    void LateUpdate() override;

private:
    Engine::Ref<Engine::Camera> _camera{};
};

}  // namespace UI
