#pragma once
// The tween engine's entry points. Include this one header for tweens, sequences and eases;
// TransformTweens.h adds the shortcuts for transforms.
//
// Every tween animates a value through a getter and a setter and is advanced once per frame by
// the running engine's TweenManager (after Update and the routines, before LateUpdate), by
// scaled time unless SetUpdate(true). A tween made before that pass (in Update, a routine, a
// click) moves in the same frame; one made by a tween callback during the pass, from the next.
// It reads its start value when it begins playing (after its delay), so it starts from wherever
// the value is by then. Tweens on the same value all write it, the newest last.
//
// Shortcuts for other modules' types are built on To() + SetTarget(), in those modules:
//
//     Tween DOFade(Image* image, float alpha, float seconds) {
//         return Tweens::To(image,                                 // target: the owner of the value
//                           [image] { return image->Color().a; },   // safe: never called once
//                           [image](float a) { image->SetAlpha(a); },  // `image` is destroyed
//                           alpha, seconds);
//     }
//
// The target must be the engine object whose life the lambdas depend on (a component or a
// scene object); for a shared asset such as a material, capture its shared_ptr in the lambdas
// and make the component that uses it the target. Tweens::Kill(target) then reaches the tween.
#include <functional>
#include <type_traits>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/ShakeSettings.h"
#include "engine/tween/Tween.h"

namespace Engine {

class GameObject;
class Object;

// How a rotation tween to Euler angles travels.
enum class RotateMode {
    Fast,           // the shortest way to the end orientation (never more than 180 degrees)
    FastBeyond360,  // from the current Euler angles to the given ones, every degree of the difference
    WorldAxisAdd,   // the given angles added about the world axes
    LocalAxisAdd,   // the given angles added about the rotation's own axes
};

template <>
struct EnumTraits<RotateMode> {
    static const EnumInfo* Info();
};

namespace Tweens {

// Value types a tween can animate.
template <class T>
concept Tweenable = std::is_same_v<T, float> || std::is_same_v<T, Vector2> || std::is_same_v<T, Vector3> ||
    std::is_same_v<T, Color> || std::is_same_v<T, Quaternion>;

namespace detail {
template <Tweenable T>
Tween MakeValueTween(Object* target, std::function<T()> getter, std::function<void(const T&)> setter, const T& endValue,
                     float duration);
}  // namespace detail

// Makes sure the running engine has its tween engine, with the default settings (default ease
// out-quad), and room for `capacity` tweens. Tweens work without it; this is the start-up hook.
void Init(int capacity = 200);
Ease DefaultEase();
// The ease of tweens made from now on (sequences keep playing linearly).
void SetDefaultEase(Ease ease);

// Tweens the value `getter` reads to `endValue` over `duration` seconds, writing it through
// `setter`. T (float, Vector2, Vector3, Color or Quaternion) is what the getter returns;
// quaternions turn the shortest way.
template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter&>>>
requires Tweenable<T> Tween To(Getter getter, Setter setter, const std::type_identity_t<T>& endValue, float duration) {
    return detail::MakeValueTween<T>(nullptr, std::function<T()>(std::move(getter)),
                                     std::function<void(const T&)>(std::move(setter)), endValue, duration);
}
// The same with its target set (SetTarget): dropped, uncalled, once `target` is destroyed.
template <class Getter, class Setter, class T = std::decay_t<std::invoke_result_t<Getter&>>>
requires Tweenable<T> Tween To(Object* target, Getter getter, Setter setter, const std::type_identity_t<T>& endValue,
                               float duration) {
    return detail::MakeValueTween<T>(target, std::function<T()>(std::move(getter)),
                                     std::function<void(const T&)>(std::move(setter)), endValue, duration);
}

// Turns a rotation to (or by) Euler angles in degrees (applied Z, X, Y as Quat::Euler), the way
// `mode` says. The full-turn mode reads the start angles in -180..180.
Tween Rotate(std::function<Quaternion()> getter, std::function<void(const Quaternion&)> setter, const Vector3& eulerDegrees,
             float duration, RotateMode mode = RotateMode::Fast);

// Hops a position to `endValue`: `jumps` hops (at least 1) whose peaks are `power` units
// above the straight path (along +Y), landing exactly on `endValue` after `duration` seconds.
// The ease shapes the whole jump. With SetRelative, `endValue` is an offset from the start.
Tween Jump(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& endValue, float power,
           int jumps, float duration, bool snapping = false);
Tween Jump(std::function<Vector2()> getter, std::function<void(const Vector2&)> setter, const Vector2& endValue, float power,
           int jumps, float duration, bool snapping = false);

// Shakes a position around its start value and brings it back there (ShakeSettings.h).
Tween Shake(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const ShakeSettings& settings);
// A 2D position: offsets stay in the plane (the strength's z is unused).
Tween Shake(std::function<Vector2()> getter, std::function<void(const Vector2&)> setter, const ShakeSettings& settings);

// An empty sequence to fill with Append, Join, Insert... (Sequence.h).
Sequence NewSequence();

// Runs `fn` after `seconds`: of real time when `ignoreTimeScale` (so it runs on while the game
// is paused at time scale 0), else of scaled time. Kill the handle to cancel; SetTarget(owner)
// drops the call when its owner is destroyed first.
Tween DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale = true);

// Kills every running tween and sequence (completing each first when `complete`); returns how
// many. Tweens that their OnKill callbacks start are not killed.
int KillAll(bool complete = false);
// Kills the running tweens whose target is `target`; returns how many. Tweens inside a sequence
// go with their sequence only.
int Kill(const Object* target, bool complete = false);
// Kills the running tweens whose target is `object` or one of its components (a UI card's
// scale, anchored position and colour tweens at once); returns how many.
int KillOn(const GameObject* object, bool complete = false);
// Running tweens with this target.
int CountOf(const Object* target);
bool IsTweening(const Object* target);
// Running tweens and sequences (a sequence counts once, whatever it holds).
int ActiveCount();

}  // namespace Tweens
}  // namespace Engine
