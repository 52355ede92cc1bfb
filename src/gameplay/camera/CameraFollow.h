#pragma once
// The gameplay camera rig: on a wrapper object that parents the main camera. When the level
// starts the wrapper glides to `offset` and then follows the target rigidly every frame. The
// offset only ever changes by tweens: back with every level gained, forward with every level
// lost, out and in with the Magnet, to a close-up on a lost level. Struggling shakes the camera.
#include "core/services/Singleton.h"
#include "engine/tween/Tween.h"

namespace Gameplay {

class CameraFollow : public CoreTemplate::Scripts::Core::Singleton<CameraFollow> {
public:
    CameraFollow() = default;
    CameraFollow(const CameraFollow& o)
        : Singleton(o), target(o.target), offset(o.offset), increaseModifier(o.increaseModifier),
          customIncreaseLevelLimit(o.customIncreaseLevelLimit), zoomFactor(o.zoomFactor) {}

    Engine::Ref<Engine::Transform> target;     // what is followed (the slime)
    Engine::Vector3 offset{0.0f, 10.0f, -10.0f};  // wrapper position relative to the target
    float increaseModifier = 1.0f;             // factor on the per-level step up to the limit
    int customIncreaseLevelLimit = 5;          // above this slime level the step is unscaled
    float zoomFactor = 2.0f;                   // Magnet zoom; 0 or less: no zoom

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
    bool Following() const { return _follow; }
    bool Shaking() const { return _doShakePosition.IsActive(); }
    float ShiftY() const { return _shiftY; }
    float ShiftZ() const { return _shiftZ; }

private:
    Engine::Tween TweenOffset(const Engine::Vector3& end, float seconds);

    float _shiftY = 0, _shiftZ = 0;
    float _shiftYLinear = 0, _shiftZLinear = 0;
    bool _follow = false;
    Engine::Ref<Engine::Transform> _cameraWrapper;
    Engine::Ref<Engine::Transform> _camera;
    Engine::Tween _doShakePosition;
    bool _subscribed = false;
};

}  // namespace Gameplay
