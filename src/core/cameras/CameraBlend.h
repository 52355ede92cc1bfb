#pragma once
// One blend of a camera from a captured pose to a virtual camera's live pose (a moving target
// is followed). Advance() once per frame while blending; at the end the camera sits exactly on
// the target and IsBlending() turns false.
#include "core/Scripts.h"
#include "core/cameras/BlendSettings.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

namespace CoreTemplate::Scripts::Core {

class VirtualCamera;

class CameraBlend {
public:
    // From the pose of `from` (captured now) to `to`. Not blending until StartBlending().
    CameraBlend(Engine::Camera* mainCamera, const VirtualCamera* from, const VirtualCamera* to, BlendSettings settings);
    // From an explicit starting pose (a blend that takes over from a blend cut short).
    CameraBlend(Engine::Camera* mainCamera, const Engine::Vector3& fromPosition, const Engine::Quaternion& fromRotation,
                const VirtualCamera* to, BlendSettings settings);

    bool IsBlending() const { return _isBlending; }
    void SetIsBlending(bool value) { _isBlending = value; }

    void StartBlending();
    // Moves the camera by one frame's delta time. A camera or target that is gone, or a duration
    // of 0 or less, ends the blend on the spot (on the target when there still is one).
    void Advance();

    float BlendTimer() const { return _blendTimer; }

private:
    bool _isBlending = false;
    Engine::Ref<Engine::Camera> _mainCamera;
    BlendSettings _blendSettings;
    Engine::Vector3 _initCameraPosition{0.0f};
    Engine::Quaternion _initCameraRotation{1, 0, 0, 0};
    Engine::Ref<Engine::Transform> _targetCameraTransform;
    float _blendTimer = 0.0f;
};

}  // namespace CoreTemplate::Scripts::Core
