#include "gameplay/camera/CameraFollow.h"

#include "core/events/EventBuses.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "gameplay/player/Player.h"

namespace Gameplay {

using Scripts::Events::LevelEventBus;
using Scripts::Events::LevelEventType;

SLURP_COMPONENT(CameraFollow, "CameraFollow");

void CameraFollow::VisitFields(Engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    Engine::Field(v, "target", target);
    Engine::Field(v, "offset", offset);
    Engine::Field(v, "increaseModifier", increaseModifier);
    Engine::Field(v, "customIncreaseLevelLimit", customIncreaseLevelLimit);
    Engine::Field(v, "zoomFactor", zoomFactor);
}

void CameraFollow::Start() {
    _shiftYLinear = offset.y;
    _shiftZLinear = offset.z;
    _shiftY = offset.y * increaseModifier;
    _shiftZ = offset.z * increaseModifier;
    _cameraWrapper = transform();
    if (Engine::Camera* main = Engine::Camera::Main()) _camera = main->transform();
    LevelEventBus::Subscribe(LevelEventType::LevelStarted, {this, &CameraFollow::LevelStarted});
    LevelEventBus::Subscribe(LevelEventType::MagnetStarted, {this, &CameraFollow::ZoomOut});
    LevelEventBus::Subscribe(LevelEventType::MagnetFinished, {this, &CameraFollow::ZoomIn});
    LevelEventBus::Subscribe(LevelEventType::LevelLost, {this, &CameraFollow::LevelLost});
    _subscribed = true;
}

void CameraFollow::OnDestroy() {
    if (!_subscribed) return;
    LevelEventBus::Unsubscribe(LevelEventType::LevelStarted, {this, &CameraFollow::LevelStarted});
    LevelEventBus::Unsubscribe(LevelEventType::MagnetStarted, {this, &CameraFollow::ZoomOut});
    LevelEventBus::Unsubscribe(LevelEventType::MagnetFinished, {this, &CameraFollow::ZoomIn});
    LevelEventBus::Unsubscribe(LevelEventType::LevelLost, {this, &CameraFollow::LevelLost});
}

void CameraFollow::LateUpdate() {
    if (_follow && target && _cameraWrapper) _cameraWrapper->SetPosition(target->Position() + offset);
}

void CameraFollow::LevelStarted() {
    Engine::Ref<CameraFollow> self(this);
    Engine::DOMove(transform(), offset, 0.5f).SetEase(Engine::Ease::OutQuad).OnComplete([self] {
        if (self) self->_follow = true;
    });
}

Engine::Vector3 CameraFollow::OffsetTarget() const { return _offsetTween.IsActive() ? _offsetTarget : offset; }

void CameraFollow::TweenOffsetTo(const Engine::Vector3& target, float seconds) {
    if (_offsetTween.IsActive()) _offsetTween.Kill();
    _offsetTarget = target;
    _offsetTween = Engine::Tweens::To(
                       this, [this] { return offset; }, [this](const Engine::Vector3& v) { offset = v; }, target, seconds)
                       .SetEase(Engine::Ease::OutQuad);
}

void CameraFollow::MoveBack(int times) {
    if (Player::I()->Level() > customIncreaseLevelLimit) {
        _shiftY = _shiftYLinear;
        _shiftZ = _shiftZLinear;
    }
    const float n = static_cast<float>(times);
    const Engine::Vector3 t = OffsetTarget();
    TweenOffsetTo({t.x, t.y + n * _shiftY, t.z + n * _shiftZ}, 1.25f);
}

void CameraFollow::MoveForward(int times) {
    const float n = static_cast<float>(times);
    const Engine::Vector3 t = OffsetTarget();
    TweenOffsetTo({t.x, t.y - n * _shiftY, t.z - n * _shiftZ}, 1.25f);
}

void CameraFollow::ZoomOut() {
    if (zoomFactor <= 0.0f) return;
    const Engine::Vector3 t = OffsetTarget();
    TweenOffsetTo({t.x, zoomFactor * t.y, zoomFactor * t.z}, 0.75f);
}

void CameraFollow::ZoomIn() {
    if (zoomFactor <= 0.0f) return;
    const Engine::Vector3 t = OffsetTarget();
    TweenOffsetTo({t.x, t.y / zoomFactor, t.z / zoomFactor}, 0.75f);
}

void CameraFollow::LevelLost() {
    const Engine::Vector3 t = OffsetTarget();
    TweenOffsetTo({t.x, 3.77f, -2.67f}, 1.25f);
}

void CameraFollow::Shake() {
    if (_doShakePosition.IsActive()) _doShakePosition.Kill();
    if (!_camera) return;
    Engine::ShakeSettings s;
    s.duration = 0.25f;
    s.strength = Engine::Vector3(0.0075f);
    s.vibrato = 100;
    s.randomness = 90.0f;
    s.snapping = false;
    s.fadeOut = true;
    s.mode = Engine::ShakeRandomness::Full;
    _doShakePosition = Engine::DOShakePosition(_camera.Get(), s).SetEase(Engine::Ease::Linear).SetLoops(-1);
}

void CameraFollow::StopShake() {
    if (_doShakePosition.IsActive()) _doShakePosition.Kill();
}

}  // namespace Gameplay
