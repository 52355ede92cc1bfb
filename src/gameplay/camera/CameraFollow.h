#pragma once
// The gameplay camera rig: on a wrapper object that parents the main camera. When the level
// starts the wrapper glides to `offset` and then follows the target rigidly every frame. The
// offset only ever changes by tweens: back with every level gained, forward with every level
// lost, out and in with the Magnet, to a close-up on a lost level. Struggling shakes the camera.
//
// Where the offset rests is a function of the state alone: the slime's level (each level above
// the first adds one step: `increaseModifier` times the authored offset up to
// `customIncreaseLevelLimit`, the authored offset itself above it), the Magnet (the whole
// offset times `zoomFactor`), the completed targets (the whole offset divided by `zoomFactor`:
// the close-up on the celebration) and the lost level (the fixed close-up). Every change of
// that state tweens the offset from wherever it is to RestingOffset(), replacing the running
// offset tween, so every order of the same events ends at the same place, above the floor.
//
// TweenOffsetTo() moves the offset elsewhere for a while (a demo, a booster's effect); the next
// change of state brings it back to rest.
#include "core/services/Singleton.h"
#include "engine/tween/Tween.h"

namespace Gameplay {

class CameraFollow : public Scripts::Core::Singleton<CameraFollow> {
public:
    CameraFollow() = default;

    Engine::Ref<Engine::Transform> target;        // what is followed (the slime)
    Engine::Vector3 offset{0.0f, 10.0f, -10.0f};  // wrapper position relative to the target
    float increaseModifier = 1.0f;                // factor on the per-level step up to the limit
    int customIncreaseLevelLimit = 5;             // above this slime level the step is unscaled
    float zoomFactor = 2.0f;                      // Magnet zoom; 0 or less: no zoom

    void VisitFields(Engine::FieldVisitor& v) override;
    void Start() override;
    void LateUpdate() override;
    void OnDestroy() override;

    void LevelStarted();
    // After the slime's level changed by `times` levels (up, down); the rest follows its level.
    void MoveBack(int times);
    void MoveForward(int times);
    void ZoomOut();
    void ZoomIn();
    void TargetsCompleted();
    void LevelLost();
    void Shake();
    void StopShake();

    const Engine::Vector3& Offset() const { return offset; }
    // Where the offset is heading: the running offset tween's end, else `offset` itself.
    Engine::Vector3 OffsetTarget() const;
    // Where the offset rests in the present state (see above).
    Engine::Vector3 RestingOffset() const;
    // The resting offset for a slime of `slimeLevel` with the Magnet on or off, the targets
    // completed or not (the lost close-up aside).
    Engine::Vector3 RestingOffset(int slimeLevel, bool magnet, bool completed) const;
    // Tweens `offset` from its current value to `target` over `seconds` (ease out-quad),
    // replacing the running offset tween. The way every offset change is made.
    void TweenOffsetTo(const Engine::Vector3& target, float seconds);
    bool OffsetTweening() const { return _offsetTween.IsActive(); }
    bool Following() const { return _follow; }
    bool Shaking() const { return _doShakePosition.IsActive(); }

private:
    void Rest(float seconds);

    float _shiftY{};        // per-level step up to the level limit (authored offset x modifier)
    float _shiftZ{};
    float _shiftYLinear{};  // per-level step above it (the authored offset)
    float _shiftZLinear{};
    bool _magnet = false;     // the Magnet runs
    bool _completed = false;  // the targets are completed
    bool _lost = false;       // the level is lost
    bool _follow{};
    Engine::Ref<Engine::Transform> _cameraWrapper;
    Engine::Ref<Engine::Transform> _camera;
    Engine::Tween _doShakePosition;
    Engine::Tween _offsetTween;
    Engine::Vector3 _offsetTarget{};
    bool _subscribed{};
};

}  // namespace Gameplay
