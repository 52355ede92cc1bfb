#pragma once
// Drives the engine's main camera from the VirtualCamera components under this object: every
// frame the main camera takes the active virtual camera's pose, and when another one is made
// active the main camera blends over to it (2 seconds along `blendAnimationCurve`).
//
// The virtual cameras are collected once, at creation, in hierarchy order (inactive ones
// included); ActivateCamera(i) keeps exactly camera i's object active.
#include <memory>
#include <vector>

#include "core/Scripts.h"
#include "core/cameras/CameraBlend.h"
#include "core/cameras/VirtualCamera.h"
#include "core/services/Singleton.h"
#include "engine/core/AnimationCurve.h"
#include "engine/render/Camera.h"

namespace CoreTemplate::Scripts::Core {

class CameraBrain : public Singleton<CameraBrain> {
public:
    static constexpr float BlendSeconds = 2.0f;

    // Authored: the blend's easing, from (0, 0) to (1, 1).
    Engine::AnimationCurve blendAnimationCurve = Engine::AnimationCurve::EaseInOut(0, 0, 1, 1);

    CameraBrain() = default;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void LateUpdate() override;

    // Makes virtual camera `index` the active one and blends the main camera to it, unless it
    // already is active. An index outside the list logs a warning and changes nothing.
    void ActivateCamera(int index);

    VirtualCamera* ActiveCamera() const { return _activeCamera.Get(); }
    int CameraCount() const { return static_cast<int>(_virtualCameras.size()); }
    bool IsBlending() const { return _cameraBlend && _cameraBlend->IsBlending(); }

private:
    void InitializeCameras();

    std::vector<Engine::Ref<VirtualCamera>> _virtualCameras;
    Engine::Ref<VirtualCamera> _activeCamera;
    Engine::Ref<Engine::Camera> _mainCamera;
    std::unique_ptr<CameraBlend> _cameraBlend;
};

}  // namespace CoreTemplate::Scripts::Core
