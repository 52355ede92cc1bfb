#pragma once
// The gameplay camera rig: on a wrapper object that parents the main camera. When the level
// starts the wrapper glides to `offset` and then follows the target rigidly every frame. The
// offset only ever changes by tweens: back with every level gained, forward with every level
// lost, out and in with the Magnet, to a close-up on a lost level. Struggling shakes the camera.
//
// One target, one tween: every change computes a new target from OffsetTarget() (level steps
// add to it, the Magnet multiplies and divides it, the lost close-up replaces it) and hands it
// to TweenOffsetTo(), which replaces the running offset tween by one from the current offset to
// the new target. So the end offset never depends on how changes overlap. To change the offset
// from elsewhere (per-level tuning, a booster), do the same:
//
//     CameraFollow* rig = CameraFollow::I();
//     Vector3 t = rig->OffsetTarget();
//     rig->TweenOffsetTo({t.x, t.y * 1.5f, t.z * 1.5f}, 0.75f);
//
// Writing `offset` directly is fine while no offset tween runs (OffsetTarget() then reads it);
// the per-level step (ShiftY/ShiftZ) is taken from the authored offset in Start.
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
    void MoveBack(int times);
    void MoveForward(int times);
    void ZoomOut();
    void ZoomIn();
    void LevelLost();
    void Shake();
    void StopShake();

    const Engine::Vector3& Offset() const { return offset; }
    // Where the offset is heading: the running offset tween's end, else `offset` itself.
    Engine::Vector3 OffsetTarget() const;
    // Tweens `offset` from its current value to `target` over `seconds` (ease out-quad),
    // replacing the running offset tween. The way every offset change is made.
    void TweenOffsetTo(const Engine::Vector3& target, float seconds);
    bool OffsetTweening() const { return _offsetTween.IsActive(); }
    bool Following() const { return _follow; }
    bool Shaking() const { return _doShakePosition.IsActive(); }
    float ShiftY() const { return _shiftY; }
    float ShiftZ() const { return _shiftZ; }

private:
    float _shiftY{};
    float _shiftZ{};
    float _shiftYLinear{};
    float _shiftZLinear{};
    bool _follow{};
    Engine::Ref<Engine::Transform> _cameraWrapper;
    Engine::Ref<Engine::Transform> _camera;
    Engine::Tween _doShakePosition;
    Engine::Tween _offsetTween;
    Engine::Vector3 _offsetTarget{};
    bool _subscribed{};
};

}  // namespace Gameplay
