/*
 * Turns calls on a transform into tweens by wrapping its getters and setters in lambdas. Moves,
 * scales and quaternion rotations go through Value, which builds the record here because it needs
 * the snapping flag; Euler rotations, jumps and shakes go through the matching Tweens functions.
 * Every path checks for a null transform first and ends with SetTarget. The lambdas hold a bare
 * pointer, and that target is what lets the manager drop the tween once the transform is gone.
 */
#include "engine/tween/TransformTweens.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/internal/TweenRecord.h"
#include "engine/tween/internal/ValuePlugin.h"

namespace Engine {

namespace {
// Callers return an empty handle when this is false. The check has to come before the tween is
// made, because the lambdas dereference the transform without testing it.
bool Present(Transform* t, const char* what) {
    if (!t) Log::Error(std::string("Tween: ") + what + " on a null transform; no tween made.");
    return t != nullptr;
}

// A value tween on `t` with snapping (To() has none).
template <class T>
Tween Value(Transform* t, const char* what, std::function<T()> get, std::function<void(const T&)> set, const T& end,
            float duration, bool snapping) {
    // Both early exits happen before NewTween, so a failed call leaves no record behind in the
    // pool.
    if (!Present(t, what)) return {};
    TweenManager* m = TweenManager::Instance(what);
    if (!m) return {};
    Tween tw(m->NewTween(duration));
    // The end value is stored now, but the getter is not called here: the start value is read when
    // the manager begins the tween, after any delay.
    m->Record(tw.Id()).EmplacePlugin<detail::ValuePlugin<T>>(std::move(get), std::move(set), end, snapping);
    return tw.SetTarget(t);
}

// One axis of a position through a float tween.
Tween Axis(Transform* t, const char* what, int axis, bool local, float end, float duration, bool snapping) {
    if (!Present(t, what)) return {};
    auto get = [t, axis, local] { return (local ? t->LocalPosition() : t->Position())[axis]; };
    // Reads the whole position back on every write and replaces one component, so tweens on
    // different axes of the same transform can run together without undoing each other.
    auto set = [t, axis, local](const float& v) {
        Vector3 p = local ? t->LocalPosition() : t->Position();
        p[axis] = v;
        if (local) t->SetLocalPosition(p);
        else t->SetPosition(p);
    };
    // The template argument is spelled out because T cannot be deduced from a lambda passed as a
    // std::function.
    return Value<float>(t, what, get, set, end, duration, snapping);
}

// SetTarget on an inactive handle does nothing, so the result of Tweens::Rotate needs no check
// before chaining.
Tween Rotate(Transform* t, const char* what, bool local, const Vector3& euler, float duration, RotateMode mode) {
    if (!Present(t, what)) return {};
    return Tweens::Rotate([t, local] { return local ? t->LocalRotation() : t->Rotation(); },
                          [t, local](const Quaternion& q) {
                              if (local) t->SetLocalRotation(q);
                              else t->SetRotation(q);
                          },
                          euler, duration, mode)
        .SetTarget(t);
}
}  // namespace

Tween DOMove(Transform* t, const Vector3& endValue, float duration, bool snapping) {
    return Value<Vector3>(
        t, "DOMove", [t] { return t->Position(); }, [t](const Vector3& v) { t->SetPosition(v); }, endValue, duration, snapping);
}
// The index picks the component (0 is x, 1 is y, 2 is z) and the flag chooses local over world
// space.
Tween DOMoveX(Transform* t, float v, float d, bool s) { return Axis(t, "DOMoveX", 0, false, v, d, s); }
Tween DOMoveY(Transform* t, float v, float d, bool s) { return Axis(t, "DOMoveY", 1, false, v, d, s); }
Tween DOMoveZ(Transform* t, float v, float d, bool s) { return Axis(t, "DOMoveZ", 2, false, v, d, s); }

Tween DOLocalMove(Transform* t, const Vector3& endValue, float duration, bool snapping) {
    return Value<Vector3>(
        t, "DOLocalMove", [t] { return t->LocalPosition(); }, [t](const Vector3& v) { t->SetLocalPosition(v); }, endValue,
        duration, snapping);
}
Tween DOLocalMoveX(Transform* t, float v, float d, bool s) { return Axis(t, "DOLocalMoveX", 0, true, v, d, s); }
Tween DOLocalMoveY(Transform* t, float v, float d, bool s) { return Axis(t, "DOLocalMoveY", 1, true, v, d, s); }
Tween DOLocalMoveZ(Transform* t, float v, float d, bool s) { return Axis(t, "DOLocalMoveZ", 2, true, v, d, s); }

// Scale and quaternion tweens offer no snapping, so they pass false to Value.
Tween DOScale(Transform* t, const Vector3& endValue, float duration) {
    return Value<Vector3>(
        t, "DOScale", [t] { return t->LocalScale(); }, [t](const Vector3& v) { t->SetLocalScale(v); }, endValue, duration, false);
}
Tween DOScale(Transform* t, float endValue, float duration) { return DOScale(t, Vector3(endValue), duration); }

Tween DORotate(Transform* t, const Vector3& e, float d, RotateMode mode) { return Rotate(t, "DORotate", false, e, d, mode); }
Tween DOLocalRotate(Transform* t, const Vector3& e, float d, RotateMode mode) {
    return Rotate(t, "DOLocalRotate", true, e, d, mode);
}

Tween DORotateQuaternion(Transform* t, const Quaternion& endValue, float duration) {
    return Value<Quaternion>(
        t, "DORotateQuaternion", [t] { return t->Rotation(); }, [t](const Quaternion& q) { t->SetRotation(q); }, endValue,
        duration, false);
}
Tween DOLocalRotateQuaternion(Transform* t, const Quaternion& endValue, float duration) {
    return Value<Quaternion>(
        t, "DOLocalRotateQuaternion", [t] { return t->LocalRotation(); }, [t](const Quaternion& q) { t->SetLocalRotation(q); },
        endValue, duration, false);
}

// Checked here under this function's own name, so the error tells the caller which shortcut was
// given the null transform.
Tween DOJump(Transform* t, const Vector3& endValue, float power, int jumps, float duration, bool snapping) {
    if (!Present(t, "DOJump")) return {};
    return Tweens::Jump([t] { return t->Position(); }, [t](const Vector3& v) { t->SetPosition(v); }, endValue, power, jumps,
                        duration, snapping)
        .SetTarget(t);
}

Tween DOLocalJump(Transform* t, const Vector3& endValue, float power, int jumps, float duration, bool snapping) {
    if (!Present(t, "DOLocalJump")) return {};
    return Tweens::Jump([t] { return t->LocalPosition(); }, [t](const Vector3& v) { t->SetLocalPosition(v); }, endValue, power,
                        jumps, duration, snapping)
        .SetTarget(t);
}

// Works on the local position, so a parent that moves during the shake still carries the transform
// along.
Tween DOShakePosition(Transform* t, const ShakeSettings& settings) {
    if (!Present(t, "DOShakePosition")) return {};
    return Tweens::Shake([t] { return t->LocalPosition(); }, [t](const Vector3& v) { t->SetLocalPosition(v); }, settings)
        .SetTarget(t);
}

Tween DOShakePosition(Transform* t, float duration, const Vector3& strength, int vibrato, float randomness, bool snapping,
                      bool fadeOut, ShakeRandomness mode) {
    // Positional initialization: the arguments must stay in the order in which ShakeSettings
    // declares its fields. Swapping two fields of compatible types there would still compile and
    // silently change the shake.
    return DOShakePosition(t, ShakeSettings{duration, strength, vibrato, randomness, snapping, fadeOut, mode});
}

Tween DOShakePosition(Transform* t, float duration, float strength, int vibrato, float randomness, bool snapping, bool fadeOut,
                      ShakeRandomness mode) {
    return DOShakePosition(t, duration, Vector3(strength), vibrato, randomness, snapping, fadeOut, mode);
}

// A null transform is a quiet 0 here, with no error logged, unlike in the functions that make
// tweens.
int DOKill(Transform* t, bool complete) { return t ? Tweens::Kill(t, complete) : 0; }

}  // namespace Engine
