/*
 * Checks the easing curves, which turn a share of time from 0 to 1 into a share of progress. A
 * table gives each curve's middle value, and one loop tests ends, middle and clamping for every
 * row. Further tests compare in and out curves as mirror images, vary the overshoot of the back
 * curve, and read each curve's name back into its enum value.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/tween/Ease.h"

namespace {

using Engine::Ease;
using Engine::EaseCurve;

struct EaseCase {
    Ease ease;
    float half;  // value at t = 0.5
};

// Values at the middle worked out by hand from each curve's formula.
const EaseCase kCases[] = {
    {Ease::Linear, 0.5f},
    {Ease::InSine, 1.0f - std::sqrt(0.5f)},
    {Ease::OutSine, std::sqrt(0.5f)},
    {Ease::InOutSine, 0.5f},
    {Ease::InQuad, 0.25f},
    {Ease::OutQuad, 0.75f},
    {Ease::InOutQuad, 0.5f},
    {Ease::InCubic, 0.125f},
    {Ease::OutCubic, 0.875f},
    {Ease::InOutCubic, 0.5f},
    {Ease::InQuart, 0.0625f},
    {Ease::OutQuart, 0.9375f},
    {Ease::InOutQuart, 0.5f},
    {Ease::InQuint, 0.03125f},
    {Ease::OutQuint, 0.96875f},
    {Ease::InOutQuint, 0.5f},
    {Ease::InExpo, 0.03125f},
    {Ease::OutExpo, 0.96875f},
    {Ease::InOutExpo, 0.5f},
    {Ease::InCirc, 1.0f - std::sqrt(0.75f)},
    {Ease::OutCirc, std::sqrt(0.75f)},
    {Ease::InOutCirc, 0.5f},
    {Ease::InBack, 2.70158f * 0.125f - 1.70158f * 0.25f},
    {Ease::OutBack, 1.0f - 2.70158f * 0.125f + 1.70158f * 0.25f},
    {Ease::InOutBack, 0.5f},
    {Ease::InElastic, -0.015625f},
    {Ease::OutElastic, 1.015625f},
    {Ease::InOutElastic, 0.5f},
    {Ease::InBounce, 0.234375f},
    {Ease::OutBounce, 0.765625f},
    {Ease::InOutBounce, 0.5f},
};

// The ends are compared exactly, because a curve that stopped near 1 would leave a tween short of
// its target. The middle gets a tolerance for rounding in powers, roots and sines. It may lie
// outside 0..1: InBack gives 0.3377 - 0.4254, about -0.0877.
TEST(EaseCurve, EveryCurveStartsAtZeroEndsAtOneAndHasItsMiddleValue) {
    ASSERT_EQ(std::size(kCases), static_cast<size_t>(EaseCurve::Count)) << "every ease is in the table";
    for (const EaseCase& c : kCases) {
        SCOPED_TRACE(EaseCurve::Name(c.ease));
        EXPECT_EQ(EaseCurve::Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(EaseCurve::Evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(EaseCurve::Evaluate(c.ease, 0.5f), c.half, 1e-5f);
        // Outside 0..1 the share is clamped.
        EXPECT_EQ(EaseCurve::Evaluate(c.ease, -0.5f), 0.0f);
        EXPECT_EQ(EaseCurve::Evaluate(c.ease, 1.5f), 1.0f);
    }
}

// An in curve is its out curve turned by half a turn: in(t) = 1 - out(1 - t). For the quad pair at
// 0.3 that is 0.09 = 1 - 0.91.
TEST(EaseCurve, InAndOutCurvesMirrorEachOther) {
    const Ease pairs[][2] = {{Ease::InQuad, Ease::OutQuad},    {Ease::InCubic, Ease::OutCubic}, {Ease::InCirc, Ease::OutCirc},
                             {Ease::InExpo, Ease::OutExpo},    {Ease::InSine, Ease::OutSine},   {Ease::InBack, Ease::OutBack},
                             {Ease::InBounce, Ease::OutBounce}};
    for (auto& p : pairs) {
        SCOPED_TRACE(EaseCurve::Name(p[0]));
        for (float t : {0.1f, 0.3f, 0.7f, 0.9f})
            EXPECT_NEAR(EaseCurve::Evaluate(p[0], t), 1.0f - EaseCurve::Evaluate(p[1], 1.0f - t), 1e-5f);
    }
}

TEST(EaseCurve, BackOvershootIsTunable) {
    // No overshoot: out-back is then a plain out-cubic.
    EXPECT_NEAR(EaseCurve::Evaluate(Ease::OutBack, 0.5f, {0.0f, 1.0f, 0.0f}), 0.875f, 1e-6f);
    // Samples the curve at 101 points to find its highest value, which lies above 1 and before the
    // end.
    float peak = 0;
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, EaseCurve::Evaluate(Ease::OutBack, i / 100.0f));
    EXPECT_NEAR(peak, 1.1f, 0.01f) << "the default overshoot is about 10 %";
}

TEST(EaseCurve, NamesReadBackAndUnknownNamesAreRefused) {
    for (int i = 0; i < EaseCurve::Count; ++i) {
        // Reset on every pass, so a parse that succeeds without setting it is caught for every
        // curve but Linear.
        Ease e = Ease::Linear;
        ASSERT_TRUE(EaseCurve::TryParse(EaseCurve::Name(static_cast<Ease>(i)), e));
        EXPECT_EQ(static_cast<int>(e), i);
    }
    // A refused name must leave the caller's value alone, so it starts as something recognisable.
    Ease e = Ease::OutCirc;
    EXPECT_FALSE(EaseCurve::TryParse("OutQuadratic", e));
    EXPECT_EQ(e, Ease::OutCirc);
    EXPECT_STREQ(EaseCurve::Name(static_cast<Ease>(999)), "?");
    EXPECT_EQ(Engine::EnumTraits<Ease>::Info()->count, EaseCurve::Count);
}

}  // namespace
