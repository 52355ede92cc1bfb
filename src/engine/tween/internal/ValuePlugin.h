/*
 * Computes a start-to-end blend for one value and passes it to the setter. Begin must run before
 * Apply or Advance, since it reads the real start and turns a relative end into an absolute one.
 * The arithmetic goes through ValueOps, whose specializations let one plugin serve types that add,
 * subtract and round differently.
 */
#pragma once
// Tweens one value of type T through a getter and a setter: float, Vector2, Vector3, Color or
// Quaternion (quaternions turn the shortest way, at constant angular speed).
#include <cmath>
#include <functional>
#include <utility>

#include "engine/core/Math.h"
#include "engine/tween/internal/TweenPlugin.h"

namespace Engine::detail {

template <class T>
struct ValueOps {
    // Weighted form: exactly `a` at 0 and exactly `b` at 1.
    static T Lerp(const T& a, const T& b, float t) { return a * (1.0f - t) + b * t; }
    static T Add(const T& a, const T& b) { return a + b; }
    static T Change(const T& from, const T& to) { return to - from; }
    static T Snap(const T& v) { return glm::round(v); }
};
template <>
struct ValueOps<float> {
    static float Lerp(float a, float b, float t) { return a * (1.0f - t) + b * t; }
    static float Add(float a, float b) { return a + b; }
    static float Change(float from, float to) { return to - from; }
    static float Snap(float v) { return std::round(v); }
};
template <>
struct ValueOps<Color> {
    static Color Lerp(const Color& a, const Color& b, float t) {
        const float u = 1.0f - t;
        return {a.r * u + b.r * t, a.g * u + b.g * t, a.b * u + b.b * t, a.a * u + b.a * t};
    }
    static Color Add(const Color& a, const Color& b) { return a + b; }
    static Color Change(const Color& from, const Color& to) {
        return {to.r - from.r, to.g - from.g, to.b - from.b, to.a - from.a};
    }
    static Color Snap(const Color& v) { return v; }
};
// Here adding means composing rotations, so operand order matters: Add(a, b) turns by b about a's
// own axes. Change is its counterpart: from * (inverse(from) * to) gives back to.
template <>
struct ValueOps<Quaternion> {
    static Quaternion Lerp(const Quaternion& a, const Quaternion& b, float t) { return glm::normalize(glm::slerp(a, b, t)); }
    static Quaternion Add(const Quaternion& a, const Quaternion& b) { return a * b; }
    static Quaternion Change(const Quaternion& from, const Quaternion& to) { return glm::inverse(from) * to; }
    static Quaternion Snap(const Quaternion& v) { return v; }
};

template <class T>
class ValuePlugin final : public TweenPlugin {
public:
    using Getter = std::function<T()>;
    using Setter = std::function<void(const T&)>;
    // _start holds the end value only as a placeholder until Begin reads the getter.
    ValuePlugin(Getter getter, Setter setter, const T& endValue, bool snapping)
        : _get(std::move(getter)), _set(std::move(setter)), _start(endValue), _end(endValue), _snapping(snapping) {}

    void Begin(bool relative) override {
        _start = _get();
        if (relative) _end = ValueOps<T>::Add(_start, _end);
    }
    void Apply(float e) override {
        T v = ValueOps<T>::Lerp(_start, _end, e);
        // Only the written value is rounded; _start and _end keep their fractions, so rounding
        // does not build up over loops.
        _set(_snapping ? ValueOps<T>::Snap(v) : v);
    }
    void Advance() override {
        // Taken before _start is overwritten, or the step would be lost. A loop from 2 to 5 has a
        // change of 3, so the next runs from 5 to 8.
        T change = ValueOps<T>::Change(_start, _end);
        _start = _end;
        _end = ValueOps<T>::Add(_end, change);
    }

private:
    Getter _get;
    Setter _set;
    T _start;
    T _end;
    bool _snapping;
};

}  // namespace Engine::detail
