/*
 * Collects the virtual cameras once in Awake, then lets LateUpdate drive the main camera.
 * ActivateCamera switches the scene objects, records the new active camera and starts a
 * CameraBlend. While that blend runs it alone moves the main camera; once it ends, LateUpdate
 * copies the active camera's pose directly.
 */
#include "core/cameras/CameraBrain.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace CoreTemplate::Scripts::Core {

SLURP_COMPONENT(CameraBrain, "CameraBrain");

void CameraBrain::VisitFields(Engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    Engine::Field(v, "blendAnimationCurve", blendAnimationCurve);
}

void CameraBrain::Awake() {
    Singleton::Awake();
    // Returning here keeps a surplus brain from switching its child cameras on or off.
    if (gameObject()->IsDestroyRequested()) return;  // a second brain
    InitializeCameras();
}

void CameraBrain::InitializeCameras() {
    _mainCamera = Engine::Camera::Main();
    _virtualCameras.clear();
    for (VirtualCamera* vc : GetComponentsInChildren<VirtualCamera>(true)) _virtualCameras.emplace_back(vc);
    if (_virtualCameras.empty()) return;
    // Set before the call so that ActivateCamera(0) sees no change of camera: it switches the
    // objects but starts no blend, and the first LateUpdate snaps to the pose.
    _activeCamera = _virtualCameras.front();
    ActivateCamera(0);
}

void CameraBrain::ActivateCamera(int index) {
    if (index < 0 || index >= CameraCount()) {
        Engine::Log::Warning("CameraBrain: no virtual camera " + std::to_string(index) + " (there are " +
                             std::to_string(CameraCount()) + ")");
        return;
    }
    // Taken before _activeCamera is overwritten, as it serves both the no-change test and the
    // starting pose of a new blend.
    Engine::Ref<VirtualCamera> previous = _activeCamera;
    for (int i = 0; i < CameraCount(); ++i)
        if (VirtualCamera* vc = _virtualCameras[static_cast<size_t>(i)].Get()) vc->gameObject()->SetActive(i == index);
    _activeCamera = _virtualCameras[static_cast<size_t>(index)];
    if (_activeCamera == previous || !_activeCamera) return;
    BlendSettings settings(BlendSeconds, blendAnimationCurve);
    // A blend cut short by this one starts from where the camera is, so it never jumps back.
    if (IsBlending() && _mainCamera) {
        Engine::Transform* cam = _mainCamera->transform();
        _cameraBlend = std::make_unique<CameraBlend>(_mainCamera.Get(), cam->Position(), cam->Rotation(), _activeCamera.Get(),
                                                     std::move(settings));
    } else {
        _cameraBlend = std::make_unique<CameraBlend>(_mainCamera.Get(), previous.Get(), _activeCamera.Get(), std::move(settings));
    }
    _cameraBlend->StartBlending();
}

void CameraBrain::LateUpdate() {
    if (!_activeCamera || !_mainCamera) return;
    if (IsBlending()) {
        _cameraBlend->Advance();
        return;
    }
    Engine::Transform* cam = _mainCamera->transform();
    Engine::Transform* vc = _activeCamera->transform();
    const Engine::Vector3 d = cam->Position() - vc->Position();
    // The first test is on squared distance, so 1e-10 means 0.00001 units. When position and
    // rotation both match this closely, the transform is not written.
    if (glm::dot(d, d) >= 1e-10f || Engine::Quat::Dot(cam->Rotation(), vc->Rotation()) <= 0.999999f)
        cam->SetPositionAndRotation(vc->Position(), vc->Rotation());
}

}  // namespace CoreTemplate::Scripts::Core
