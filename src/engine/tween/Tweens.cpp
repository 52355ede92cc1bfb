/*
 * Builds tweens and sequences, and answers control and count calls, by forwarding to the
 * TweenManager of the running Runtime. The manager is looked up afresh on each call, so no pointer
 * to it is held here; when the lookup gives null, callers get an inactive handle, zero or the
 * default ease. The factories for values, rotations, jumps and shakes check their getter and
 * setter first, then take a record from the manager and construct a plugin inside it that does the
 * animating. 2D jumps and shakes are wrapped to run on the 3D plugins.
 */
#include "engine/tween/Tweens.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/internal/JumpPlugin.h"
#include "engine/tween/internal/RotatePlugin.h"
#include "engine/tween/internal/ShakePlugin.h"
#include "engine/tween/internal/TweenRecord.h"
#include "engine/tween/internal/ValuePlugin.h"
#include "engine/tween/ReducedMotion.h"

namespace Engine {

namespace {
// Paired by index with kRotateValues, whose numbers are those of the RotateMode enumerators in
// declaration order. A new mode needs an entry in both arrays and a larger count in Info().
const char* const kRotateNames[] = {"Fast", "FastBeyond360", "WorldAxisAdd", "LocalAxisAdd"};
const int kRotateValues[] = {0, 1, 2, 3};
}  // namespace

// The function-local static is built on the first call and lives until program exit, so callers
// may keep the pointer.
const EnumInfo* EnumTraits<RotateMode>::Info() {
    static const EnumInfo info{kRotateNames, kRotateValues, 4};
    return &info;
}

}  // namespace Engine

namespace Engine::Tweens {

namespace {
// A new tween with `plugin`, its target set; an inactive handle without a running engine.
template <class P, class... A>
Tween Make(const char* what, Object* target, float duration, A&&... args) {
    TweenManager* m = TweenManager::Instance(what);
    if (!m) return {};
    Tween t(m->NewTween(duration));
    // Record() dereferences the lookup unchecked, which holds here because the id was made one
    // line earlier. The arguments are forwarded, so the getter and setter are moved into the
    // plugin, while an lvalue such as the random stream stays a reference.
    m->Record(t.Id()).EmplacePlugin<P>(std::forward<A>(args)...);
    if (target) t.SetTarget(target);
    return t;
}

// Runs before a record is taken, so a refused call leaves nothing in the pool. Calling an empty
// std::function would throw later, in the middle of a tween pass.
bool Usable(bool ok, const char* what) {
    if (!ok) Log::Error(std::string("Tween: ") + what + " without a getter or a setter; no tween made.");
    return ok;
}

// 2D values through the 3D plugins (z kept at 0).
std::function<Vector3()> Lift(std::function<Vector2()> g) {
    // The wrapper is non-empty even when `g` is empty, so callers must test the 2D functions
    // before lifting them.
    return [g = std::move(g)] { return Vector3(g(), 0.0f); };
}
std::function<void(const Vector3&)> Lift(std::function<void(const Vector2&)> s) {
    return [s = std::move(s)](const Vector3& v) { s(Vector2(v)); };
}
}  // namespace

namespace detail {
// The template is defined here and not in the header, so other sources can link only against the
// instantiations below. A type added to Tweenable needs one too.
template <Tweenable T>
Tween MakeValueTween(Object* target, std::function<T()> getter, std::function<void(const T&)> setter, const T& endValue,
                     float duration) {
    if (!Usable(getter && setter, "To()")) return {};
    return Make<Engine::detail::ValuePlugin<T>>("To()", target, duration, std::move(getter), std::move(setter), endValue, false);
}
template Tween MakeValueTween<float>(Object*, std::function<float()>, std::function<void(const float&)>, const float&, float);
template Tween MakeValueTween<Vector2>(Object*, std::function<Vector2()>, std::function<void(const Vector2&)>, const Vector2&,
                                       float);
template Tween MakeValueTween<Vector3>(Object*, std::function<Vector3()>, std::function<void(const Vector3&)>, const Vector3&,
                                       float);
template Tween MakeValueTween<Color>(Object*, std::function<Color()>, std::function<void(const Color&)>, const Color&, float);
template Tween MakeValueTween<Quaternion>(Object*, std::function<Quaternion()>, std::function<void(const Quaternion&)>,
                                          const Quaternion&, float);
}  // namespace detail

void Init(int capacity) {
    TweenManager* m = TweenManager::Instance("Tweens::Init()");
    if (!m) return;
    m->ResetSettings();
    // Clamped before the cast, since a negative int turned into size_t would ask for an enormous
    // pool; Init(-5) reserves 0.
    m->Reserve(capacity > 0 ? static_cast<size_t>(capacity) : 0);
}

Ease DefaultEase() {
    TweenManager* m = TweenManager::Instance("Tweens::DefaultEase()");
    // Matches the ease a new manager starts with.
    return m ? m->DefaultEase() : Ease::OutQuad;
}

void SetDefaultEase(Ease ease) {
    if (TweenManager* m = TweenManager::Instance("Tweens::SetDefaultEase()")) m->SetDefaultEase(ease);
}

Tween Rotate(std::function<Quaternion()> getter, std::function<void(const Quaternion&)> setter, const Vector3& eulerDegrees,
             float duration, RotateMode mode) {
    if (!Usable(getter && setter, "Rotate()")) return {};
    // The end angles become one orientation here, so whole turns are lost: from no rotation, 270
    // degrees about Y is reached by turning 90 the other way, whereas FastBeyond360 travels all
    // 270.
    if (mode == RotateMode::Fast)
        return detail::MakeValueTween<Quaternion>(nullptr, std::move(getter), std::move(setter), Quat::Euler(eulerDegrees),
                                                  duration);
    using Engine::detail::EulerPath;
    // WorldAxisAdd is the fall-through case, so a mode added to the enum would land there unless
    // it gets its own branch.
    EulerPath path = mode == RotateMode::FastBeyond360  ? EulerPath::FullTurn
                     : mode == RotateMode::LocalAxisAdd ? EulerPath::AddLocalAxes
                                                        : EulerPath::AddWorldAxes;
    return Make<Engine::detail::RotatePlugin>("Rotate()", nullptr, duration, std::move(getter), std::move(setter), eulerDegrees,
                                              path);
}

Tween Jump(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const Vector3& endValue, float power,
           int jumps, float duration, bool snapping) {
    if (!Usable(getter && setter, "Jump()")) return {};
    // Only warns; the JumpPlugin constructor does the raising to 1.
    if (jumps < 1) Log::Warning("Tween: a jump of " + std::to_string(jumps) + " hops makes 1 hop.");
    if (ReducedMotion::On()) power = 0.0f;  // the same path on the ground, no hops
    return Make<Engine::detail::JumpPlugin>("Jump()", nullptr, duration, std::move(getter), std::move(setter), endValue, power,
                                            jumps, snapping);
}

Tween Jump(std::function<Vector2()> getter, std::function<void(const Vector2&)> setter, const Vector2& endValue, float power,
           int jumps, float duration, bool snapping) {
    // Tested here because the check in the 3D overload sees only the lifted wrappers, which are
    // never empty.
    if (!Usable(getter && setter, "Jump()")) return {};
    return Jump(Lift(std::move(getter)), Lift(std::move(setter)), Vector3(endValue, 0.0f), power, jumps, duration, snapping);
}

namespace {
Tween MakeShake(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const ShakeSettings& settings,
                bool planar) {
    if (!Usable(getter && setter, "Shake()")) return {};
    // Looked up here as well as in Make, because the plugin needs the manager's random stream as a
    // constructor argument.
    TweenManager* m = TweenManager::Instance("Shake()");
    if (!m) return {};
    // Reduced motion: the shake keeps its duration, loops and callbacks, and moves nothing.
    ShakeSettings used = settings;
    // Changes a local copy, as the caller's settings are const; the plugin stores its own copy, so
    // this one may go out of scope.
    if (ReducedMotion::On()) used.strength = Vector3(0.0f);
    return Make<Engine::detail::ShakePlugin>("Shake()", nullptr, used.duration, std::move(getter), std::move(setter), used,
                                             planar, m->Random());
}
}  // namespace

Tween Shake(std::function<Vector3()> getter, std::function<void(const Vector3&)> setter, const ShakeSettings& settings) {
    return MakeShake(std::move(getter), std::move(setter), settings, false);
}

Tween Shake(std::function<Vector2()> getter, std::function<void(const Vector2&)> setter, const ShakeSettings& settings) {
    if (!Usable(getter && setter, "Shake()")) return {};
    return MakeShake(Lift(std::move(getter)), Lift(std::move(setter)), settings, true);
}

Sequence NewSequence() {
    TweenManager* m = TweenManager::Instance("NewSequence()");
    return m ? Sequence(m->NewSequence()) : Sequence();
}

Tween DelayedCall(float seconds, std::function<void()> fn, bool ignoreTimeScale) {
    TweenManager* m = TweenManager::Instance("DelayedCall()");
    if (!m) return {};
    // No plugin is emplaced: the tween writes no value and just lets `seconds` run out, after
    // which OnComplete calls `fn`.
    Tween t(m->NewTween(seconds));
    t.SetEase(Ease::Linear).SetUpdate(ignoreTimeScale).OnComplete(std::move(fn));
    return t;
}

int KillAll(bool complete) {
    TweenManager* m = TweenManager::Instance("KillAll()");
    return m ? m->KillAll(complete) : 0;
}

int Kill(const Object* target, bool complete) {
    TweenManager* m = TweenManager::Instance("Kill()");
    return m ? m->KillTarget(target, complete) : 0;
}

int KillOn(const GameObject* object, bool complete) {
    TweenManager* m = TweenManager::Instance("KillOn()");
    return m ? m->KillOnObject(object, complete) : 0;
}

int CountOf(const Object* target) {
    TweenManager* m = TweenManager::Instance("CountOf()");
    return m ? m->CountTarget(target) : 0;
}

// Goes through CountOf(), so it is false without a running engine, and the error logged then names
// CountOf().
bool IsTweening(const Object* target) { return CountOf(target) > 0; }

// Like the other calls here, this creates the manager on first use within a Runtime, so even a
// query can bring it into being.
int ActiveCount() {
    TweenManager* m = TweenManager::Instance("ActiveCount()");
    return m ? m->ActiveCount() : 0;
}

}  // namespace Engine::Tweens
