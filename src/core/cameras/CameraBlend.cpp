/*
 * Moves the main camera from a fixed starting pose to the live pose of a target camera's
 * transform. The constructors only record the two ends, StartBlending rewinds the timer and raises
 * the flag, and Advance then writes one eased pose per call until the duration has passed.
 */
#include "core/cameras/CameraBlend.h"

#include "core/cameras/VirtualCamera.h"
#include "engine/core/Time.h"

namespace CoreTemplate::Scripts::Core {

CameraBlend::CameraBlend(Engine::Camera* mainCamera, const VirtualCamera* from, const VirtualCamera* to, BlendSettings settings)
    : _mainCamera(mainCamera), _blendSettings(std::move(settings)) {
    if (from) {
        _initCameraPosition = from->transform()->Position();
        _initCameraRotation = from->transform()->Rotation();
    }
    // Keeps a reference to the transform, not its pose, so Advance reads where the target is now.
    if (to) _targetCameraTransform = to->transform();
}

CameraBlend::CameraBlend(Engine::Camera* mainCamera, const Engine::Vector3& fromPosition, const Engine::Quaternion& fromRotation,
                         const VirtualCamera* to, BlendSettings settings)
    : _mainCamera(mainCamera),
      _blendSettings(std::move(settings)),
      _initCameraPosition(fromPosition),
      _initCameraRotation(fromRotation) {
    if (to) _targetCameraTransform = to->transform();
}

void CameraBlend::StartBlending() {
    _isBlending = true;
    _blendTimer = 0.0f;
}

void CameraBlend::Advance() {
    if (!_isBlending) return;
    if (!_mainCamera || !_targetCameraTransform) {
        _isBlending = false;
        return;
    }
    _blendTimer += Engine::Time::DeltaTime();
    const float duration = _blendSettings.Duration();
    // With a duration of 2 s and 0.5 s played, t is 0.25. The duration test avoids a division by
    // zero.
    const float t = duration > 0.0f ? Engine::Mathf::Clamp01(_blendTimer / duration) : 1.0f;
    const float a = Engine::Mathf::Clamp01(_blendSettings.Curve().Evaluate(t));
    Engine::Transform* cam = _mainCamera->transform();
    cam->SetPositionAndRotation(Engine::Vec3::Lerp(_initCameraPosition, _targetCameraTransform->Position(), a),
                                Engine::Quat::Lerp(_initCameraRotation, _targetCameraTransform->Rotation(), a));
    // Tested after the pose is written, so the last step still places the camera at t = 1.
    if (_blendTimer >= duration) _isBlending = false;
}

}  // namespace CoreTemplate::Scripts::Core
