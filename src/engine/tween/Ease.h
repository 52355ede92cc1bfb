#pragma once
// Easing curves for tweens: f(t) maps the played share of a tween (0..1) to the share of the
// change applied. Every curve gives exactly 0 at t = 0 and exactly 1 at t = 1; the Back and
// Elastic curves overshoot in between.
#include <string_view>

#include "engine/core/Fields.h"

namespace Engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Tuning of the overshooting curves.
struct EaseShape {
    float overshoot = 1.70158f;  // Back curves: 1.70158 overshoots by about 10 %, 0 not at all
    float amplitude = 1.0f;      // Elastic curves: peak factor, values below 1 count as 1
    float period = 0.0f;         // Elastic curves: a share of the tween; 0 picks 0.3 (0.45 in-out)
};

class EaseCurve {
public:
    // `t` is clamped to 0..1 first.
    static float Evaluate(Ease ease, float t, const EaseShape& shape = {});
    // The value's name as content writes it ("OutQuad"); "?" for a value outside the enum.
    static const char* Name(Ease ease);
    // Reads a name as written by Name(); false (and `out` untouched) for an unknown name.
    static bool TryParse(std::string_view name, Ease& out);
    static constexpr int Count = static_cast<int>(Ease::InOutBounce) + 1;
};

template <>
struct EnumTraits<Ease> {
    static const EnumInfo* Info();
};

}  // namespace Engine
