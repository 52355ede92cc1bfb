/*
 * Gives an object the camera's orientation in LateUpdate, using the main camera found in Start.
 */
#include "hud/markers/Billboard.h"

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace UI {

void Billboard::Start() { _camera = Engine::Ref<Engine::Camera>(Engine::Camera::Main()); }

void Billboard::LateUpdate() {
    Engine::Camera* camera = _camera.Get();
    if (!camera) return;
    Engine::Transform* view = camera->transform();
    // Aims along the view direction, not at the camera's position.
    transform()->LookAt(transform()->Position() + view->Forward(), view->Up());
}

}  // namespace UI

SLURP_COMPONENT(UI::Billboard, "Billboard");
