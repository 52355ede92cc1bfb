#pragma once
// Tween shortcuts for transforms. Each one targets the transform (SetTarget), so it stops
// without a sound when its object is destroyed, and Tweens::Kill(transform) finds it. A null
// transform logs an error and gives an inactive handle.
#include "engine/core/Math.h"
#include "engine/tween/ShakeSettings.h"
#include "engine/tween/Tween.h"
#include "engine/tween/Tweens.h"

namespace Engine {

class Transform;

// World and local position; `snapping` rounds every value to whole units.
Tween DOMove(Transform* t, const Vector3& endValue, float duration, bool snapping = false);
Tween DOMoveX(Transform* t, float endValue, float duration, bool snapping = false);
Tween DOMoveY(Transform* t, float endValue, float duration, bool snapping = false);
Tween DOMoveZ(Transform* t, float endValue, float duration, bool snapping = false);
Tween DOLocalMove(Transform* t, const Vector3& endValue, float duration, bool snapping = false);
Tween DOLocalMoveX(Transform* t, float endValue, float duration, bool snapping = false);
Tween DOLocalMoveY(Transform* t, float endValue, float duration, bool snapping = false);
Tween DOLocalMoveZ(Transform* t, float endValue, float duration, bool snapping = false);

// Local scale (the same factor on every axis for the float form).
Tween DOScale(Transform* t, const Vector3& endValue, float duration);
Tween DOScale(Transform* t, float endValue, float duration);

// World and local rotation to Euler angles in degrees (applied Z, X, Y as Quat::Euler).
Tween DORotate(Transform* t, const Vector3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween DOLocalRotate(Transform* t, const Vector3& eulerDegrees, float duration, RotateMode mode = RotateMode::Fast);
Tween DORotateQuaternion(Transform* t, const Quaternion& endValue, float duration);
Tween DOLocalRotateQuaternion(Transform* t, const Quaternion& endValue, float duration);

// Hops to `endValue` (world or local position); see Tweens::Jump.
Tween DOJump(Transform* t, const Vector3& endValue, float power, int jumps, float duration, bool snapping = false);
Tween DOLocalJump(Transform* t, const Vector3& endValue, float power, int jumps, float duration, bool snapping = false);

// Shakes the local position and returns it to where it was (ShakeSettings.h).
Tween DOShakePosition(Transform* t, const ShakeSettings& settings);
Tween DOShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato = 10, float randomness = 90.0f,
                      bool snapping = false, bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);
Tween DOShakePosition(Transform* t, float duration, float strength = 1.0f, int vibrato = 10, float randomness = 90.0f,
                      bool snapping = false, bool fadeOut = true, ShakeRandomness mode = ShakeRandomness::Full);

// Kills the transform's tweens (Tweens::Kill); returns how many.
int DOKill(Transform* t, bool complete = false);

}  // namespace Engine
