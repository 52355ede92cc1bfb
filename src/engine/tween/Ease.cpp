/*
 * Turns a time share into an eased value with closed formulas, and maps curves to names and back.
 * Evaluate settles the end points first, swaps the curve while reduced motion is on, then passes
 * t, by now strictly between 0 and 1, to the helper of the curve's family. Name, TryParse and the
 * field info share one name table indexed by enum value, so the enum's order and the tables must
 * change together.
 */
#include "engine/tween/Ease.h"
#include "engine/tween/ReducedMotion.h"

#include <cmath>

namespace Engine {

namespace {
constexpr float Pi = 3.14159265358979323846f;

// A new curve needs its name at its enum position: a shorter list still compiles, but leaves null
// pointers that TryParse would compare against.
const char* const kNames[EaseCurve::Count] = {
    "Linear",    "InSine",     "OutSine",    "InOutSine",    "InQuad",     "OutQuad",   "InOutQuad",   "InCubic",
    "OutCubic",  "InOutCubic", "InQuart",    "OutQuart",     "InOutQuart", "InQuint",   "OutQuint",    "InOutQuint",
    "InExpo",    "OutExpo",    "InOutExpo",  "InCirc",       "OutCirc",    "InOutCirc", "InBack",      "OutBack",
    "InOutBack", "InElastic",  "OutElastic", "InOutElastic", "InBounce",   "OutBounce", "InOutBounce",
};

// The three shapes of a power curve of degree n.
float InPow(float t, int n) { return std::pow(t, static_cast<float>(n)); }
float OutPow(float t, int n) { return 1.0f - std::pow(1.0f - t, static_cast<float>(n)); }
// The halves meet at 0.5: for n = 3 the first gives 4 * 0.125 and the second 1 - 1 * 0.5.
float InOutPow(float t, int n) {
    return t < 0.5f ? std::pow(2.0f, static_cast<float>(n - 1)) * std::pow(t, static_cast<float>(n))
                    : 1.0f - std::pow(-2.0f * t + 2.0f, static_cast<float>(n)) * 0.5f;
}

// Four parabolas that join at height 1. Since n is d squared, the first reaches 1 at t = 1/d
// (about 0.364); the next is centred on 1.5/d, dips to 0.75 and is back at 1 at 2/d. Changing one
// constant breaks the joins.
float OutBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

// Elastic amplitude `a` (at least 1) and period `p` (a share of the curve's length).
float ElasticPhase(float a, float p) { return p / (2.0f * Pi) * std::asin(1.0f / a); }
// The phase s makes the sine equal -1/a at t = 1, so the curve arrives at 1 for any amplitude. At
// t = 0 the formula leaves a small remainder, hence the early returns, which the in-out form also
// needs at its midpoint.
float InElastic(float t, float a, float p) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float s = ElasticPhase(a, p);
    return -(a * std::pow(2.0f, 10.0f * (t - 1.0f)) * std::sin((t - 1.0f - s) * 2.0f * Pi / p));
}
float OutElastic(float t, float a, float p) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    float s = ElasticPhase(a, p);
    return a * std::pow(2.0f, -10.0f * t) * std::sin((t - s) * 2.0f * Pi / p) + 1.0f;
}

// InBack is negative until t = s / (s + 1), about 0.63 for s = 1.70158; with s = 0 it is a plain
// cubic.
float Back(Ease ease, float t, float s) {
    if (ease == Ease::InBack) return (s + 1.0f) * t * t * t - s * t * t;
    if (ease == Ease::OutBack) {
        float u = t - 1.0f;
        return 1.0f + (s + 1.0f) * u * u * u + s * u * u;
    }
    // The in-out form enlarges the overshoot because each half is drawn at half height. Both
    // halves give 0.5 at the middle whatever c is.
    float c = s * 1.525f;
    if (t < 0.5f) return (2.0f * t) * (2.0f * t) * ((c + 1.0f) * 2.0f * t - c) * 0.5f;
    float u = 2.0f * t - 2.0f;
    return (u * u * ((c + 1.0f) * u + c) + 2.0f) * 0.5f;
}

float Elastic(Ease ease, float t, const EaseShape& shape) {
    // An amplitude below 1 would push 1 / a outside the domain of asin and yield NaN.
    float a = shape.amplitude < 1.0f ? 1.0f : shape.amplitude;
    float p = shape.period > 0.0f ? shape.period : (ease == Ease::InOutElastic ? 0.45f : 0.3f);
    if (ease == Ease::InElastic) return InElastic(t, a, p);
    if (ease == Ease::OutElastic) return OutElastic(t, a, p);
    return t < 0.5f ? InElastic(2.0f * t, a, p) * 0.5f : 0.5f + OutElastic(2.0f * t - 1.0f, a, p) * 0.5f;
}

// These formulas miss the ends slightly (InExpo starts near 2^-10, about 0.001), so they rely on
// Evaluate to return exact 0 and 1.
float Expo(Ease ease, float t) {
    if (ease == Ease::InExpo) return std::pow(2.0f, 10.0f * t - 10.0f);
    if (ease == Ease::OutExpo) return 1.0f - std::pow(2.0f, -10.0f * t);
    return t < 0.5f ? std::pow(2.0f, 20.0f * t - 10.0f) * 0.5f : (2.0f - std::pow(2.0f, -20.0f * t + 10.0f)) * 0.5f;
}

float Circ(Ease ease, float t) {
    if (ease == Ease::InCirc) return 1.0f - std::sqrt(1.0f - t * t);
    if (ease == Ease::OutCirc) return std::sqrt(1.0f - (t - 1.0f) * (t - 1.0f));
    if (t < 0.5f) return (1.0f - std::sqrt(1.0f - 4.0f * t * t)) * 0.5f;
    float u = -2.0f * t + 2.0f;
    return (std::sqrt(1.0f - u * u) + 1.0f) * 0.5f;
}
}  // namespace

namespace {
// Reduced motion: the curve without its overshoot or bounces, same direction and timing.
Ease Settled(Ease ease) {
    switch (ease) {
        case Ease::InBack: case Ease::InElastic: case Ease::InBounce: return Ease::InCubic;
        case Ease::OutBack: case Ease::OutElastic: case Ease::OutBounce: return Ease::OutCubic;
        case Ease::InOutBack: case Ease::InOutElastic: case Ease::InOutBounce: return Ease::InOutCubic;
        default: return ease;
    }
}
}  // namespace

// A NaN t fails the first comparison and gives 0.
float EaseCurve::Evaluate(Ease ease, float t, const EaseShape& shape) {
    // The end points are exact for every curve, whatever rounding the formulas do.
    if (!(t > 0.0f)) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // The replacement curves are cubic, so `shape` has no effect on them.
    if (ReducedMotion::On()) ease = Settled(ease);
    switch (ease) {
        case Ease::Linear: return t;
        case Ease::InSine: return 1.0f - std::cos(t * Pi * 0.5f);
        case Ease::OutSine: return std::sin(t * Pi * 0.5f);
        case Ease::InOutSine: return -(std::cos(Pi * t) - 1.0f) * 0.5f;
        case Ease::InQuad: return t * t;
        case Ease::OutQuad: return t * (2.0f - t);
        case Ease::InOutQuad: return InOutPow(t, 2);
        case Ease::InCubic: return InPow(t, 3);
        case Ease::OutCubic: return OutPow(t, 3);
        case Ease::InOutCubic: return InOutPow(t, 3);
        case Ease::InQuart: return InPow(t, 4);
        case Ease::OutQuart: return OutPow(t, 4);
        case Ease::InOutQuart: return InOutPow(t, 4);
        case Ease::InQuint: return InPow(t, 5);
        case Ease::OutQuint: return OutPow(t, 5);
        case Ease::InOutQuint: return InOutPow(t, 5);
        case Ease::InExpo:
        case Ease::OutExpo:
        case Ease::InOutExpo: return Expo(ease, t);
        case Ease::InCirc:
        case Ease::OutCirc:
        case Ease::InOutCirc: return Circ(ease, t);
        case Ease::InBack:
        case Ease::OutBack:
        case Ease::InOutBack: return Back(ease, t, shape.overshoot);
        case Ease::InElastic:
        case Ease::OutElastic:
        case Ease::InOutElastic: return Elastic(ease, t, shape);
        // OutBounce turned half around: time and value are both mirrored.
        case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
        case Ease::OutBounce: return OutBounce(t);
        case Ease::InOutBounce:
            // At t = 0.25 this takes OutBounce(0.5) = 0.765625 and gives (1 - 0.765625) * 0.5,
            // about 0.117.
            return t < 0.5f ? (1.0f - OutBounce(1.0f - 2.0f * t)) * 0.5f : (1.0f + OutBounce(2.0f * t - 1.0f)) * 0.5f;
    }
    // Reached only by a value outside the enum, which plays linearly.
    return t;
}

const char* EaseCurve::Name(Ease ease) {
    int i = static_cast<int>(ease);
    return i >= 0 && i < Count ? kNames[i] : "?";
}

// The match is exact, case included.
bool EaseCurve::TryParse(std::string_view name, Ease& out) {
    for (int i = 0; i < Count; ++i) {
        if (name == kNames[i]) {
            out = static_cast<Ease>(i);
            return true;
        }
    }
    return false;
}

const EnumInfo* EnumTraits<Ease>::Info() {
    // Static, so the returned pointer stays valid; values[i] belongs to kNames[i].
    static const int values[EaseCurve::Count] = {
        0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30,
    };
    static const EnumInfo info{kNames, values, EaseCurve::Count};
    return &info;
}

}  // namespace Engine
