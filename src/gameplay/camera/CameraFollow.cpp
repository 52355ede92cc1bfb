/*
 * Moves the camera rig by adding one offset to the target's position each frame, once the opening
 * glide has finished. Level events set state flags, and Rest then works out the resting offset
 * from those flags and the slime's level and tweens to it. Start must run first, because it
 * records the authored offset that the steps are built from and subscribes the handlers. Shaking
 * acts on the main camera's own transform, apart from the offset.
 */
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

namespace {
// The lost level's close-up, whatever the slime's size.
constexpr float LostY = 3.77f;
constexpr float LostZ = -2.67f;
}  // namespace

void CameraFollow::Start() {
    // Recorded before any tween alters `offset`; later edits to `offset` or `increaseModifier` do
    // not change these steps.
    _shiftYLinear = offset.y;
    _shiftZLinear = offset.z;
    _shiftY = offset.y * increaseModifier;
    _shiftZ = offset.z * increaseModifier;
    _cameraWrapper = transform();
    if (Engine::Camera* main = Engine::Camera::Main()) _camera = main->transform();
    // A repeated Start refreshes the values above but must not subscribe the handlers twice.
    if (_subscribed) return;
    LevelEventBus::Subscribe(LevelEventType::LevelStarted, {this, &CameraFollow::LevelStarted});
    LevelEventBus::Subscribe(LevelEventType::MagnetStarted, {this, &CameraFollow::ZoomOut});
    LevelEventBus::Subscribe(LevelEventType::MagnetFinished, {this, &CameraFollow::ZoomIn});
    LevelEventBus::Subscribe(LevelEventType::TargetsCompleted, {this, &CameraFollow::TargetsCompleted});
    LevelEventBus::Subscribe(LevelEventType::LevelLost, {this, &CameraFollow::LevelLost});
    _subscribed = true;
}

// Each subscription in Start needs its match here, since the handlers carry a plain `this`
// pointer.
void CameraFollow::OnDestroy() {
    if (!_subscribed) return;
    LevelEventBus::Unsubscribe(LevelEventType::LevelStarted, {this, &CameraFollow::LevelStarted});
    LevelEventBus::Unsubscribe(LevelEventType::MagnetStarted, {this, &CameraFollow::ZoomOut});
    LevelEventBus::Unsubscribe(LevelEventType::MagnetFinished, {this, &CameraFollow::ZoomIn});
    LevelEventBus::Unsubscribe(LevelEventType::TargetsCompleted, {this, &CameraFollow::TargetsCompleted});
    LevelEventBus::Unsubscribe(LevelEventType::LevelLost, {this, &CameraFollow::LevelLost});
}

void CameraFollow::LateUpdate() {
    if (_follow && target && _cameraWrapper) _cameraWrapper->SetPosition(target->Position() + offset);
}

void CameraFollow::LevelStarted() {
    Engine::Ref<CameraFollow> self(this);
    // The glide aims at `offset` itself, without adding the target's position. The Ref lets the
    // completion callback skip a rig that is gone by then.
    Engine::DOMove(transform(), offset, 0.5f).SetEase(Engine::Ease::OutQuad).OnComplete([self] {
        if (self) self->_follow = true;
    });
}

// `_offsetTarget` counts only while the tween runs; before the first tween it is zero, and after a
// kill it is stale.
Engine::Vector3 CameraFollow::OffsetTarget() const { return _offsetTween.IsActive() ? _offsetTarget : offset; }

void CameraFollow::TweenOffsetTo(const Engine::Vector3& target, float seconds) {
    // Two live tweens would both write `offset`, so the old one ends first; the new one starts
    // from wherever that left it.
    if (_offsetTween.IsActive()) _offsetTween.Kill();
    _offsetTarget = target;
    _offsetTween = Engine::Tweens::To(
                       this, [this] { return offset; }, [this](const Engine::Vector3& v) { offset = v; }, target, seconds)
                       .SetEase(Engine::Ease::OutQuad);
}

Engine::Vector3 CameraFollow::RestingOffset(int slimeLevel, bool magnet, bool completed) const {
    // The authored offset is where a level-1 slime rests: the first step's size gives it back.
    float y = _shiftYLinear, z = _shiftZLinear;
    // With an authored y of 10, modifier 1.5 and limit 3, levels 1 to 4 give y = 10, 25, 40, 50:
    // two scaled steps of 15, then a plain 10.
    for (int level = 2; level <= slimeLevel; ++level) {
        const bool unscaled = level > customIncreaseLevelLimit;
        y += unscaled ? _shiftYLinear : _shiftY;
        z += unscaled ? _shiftZLinear : _shiftZ;
    }
    // The guard prevents a division by zero and a negative factor that would flip the offset.
    // Completion wins over the Magnet: at zoom 2, a y of 50 becomes 25 when completed, or 100 with
    // only the Magnet on.
    if (zoomFactor > 0.0f) {
        const float k = completed ? 1.0f / zoomFactor : magnet ? zoomFactor : 1.0f;
        y *= k;
        z *= k;
    }
    // x takes no step or zoom; it is the live value, not one recorded in Start.
    return {offset.x, y, z};
}

Engine::Vector3 CameraFollow::RestingOffset() const {
    // Tested first, so it overrides level, Magnet and completion. Nothing in this class clears
    // `_lost`, so later events still head for the close-up.
    if (_lost) return {offset.x, LostY, LostZ};
    const Player* slime = Player::Existing();
    return RestingOffset(slime ? slime->Level() : 1, _magnet, _completed);
}

void CameraFollow::Rest(float seconds) { TweenOffsetTo(RestingOffset(), seconds); }

// The count is ignored: Rest reads the slime's present level, which must therefore be updated
// before this call.
void CameraFollow::MoveBack(int) { Rest(1.25f); }

void CameraFollow::MoveForward(int) { Rest(1.25f); }

void CameraFollow::ZoomOut() {
    // The flag must change before Rest, which reads it to compute the new goal.
    _magnet = true;
    Rest(0.75f);
}

void CameraFollow::ZoomIn() {
    _magnet = false;
    Rest(0.75f);
}

void CameraFollow::TargetsCompleted() {
    _completed = true;
    Rest(0.75f);
}

void CameraFollow::LevelLost() {
    _lost = true;
    Rest(1.25f);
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
    // Loops until StopShake or the next Shake kills it. It moves the camera and not the wrapper,
    // whose position LateUpdate overwrites while following.
    _doShakePosition = Engine::DOShakePosition(_camera.Get(), s).SetEase(Engine::Ease::Linear).SetLoops(-1);
}

void CameraFollow::StopShake() {
    if (_doShakePosition.IsActive()) _doShakePosition.Kill();
}

}  // namespace Gameplay
