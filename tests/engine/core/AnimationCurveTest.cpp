// Authored curves: Hermite segments between keys, held ends, odd key lists.
#include <gtest/gtest.h>

#include <limits>

#include "engine/core/AnimationCurve.h"

using Engine::AnimationCurve;
using Engine::Keyframe;

TEST(AnimationCurve, EaseInOutIsFlatAtBothEndsSymmetricAndHeldOutside) {
    const AnimationCurve c = AnimationCurve::EaseInOut(0, 0, 1, 1);
    EXPECT_FLOAT_EQ(c.Evaluate(0.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(0.5f), 0.5f);
    EXPECT_FLOAT_EQ(c.Evaluate(1.0f), 1.0f);
    EXPECT_NEAR(c.Evaluate(0.25f), 0.15625f, 1e-6f);  // 3t² - 2t³
    EXPECT_NEAR(c.Evaluate(0.25f) + c.Evaluate(0.75f), 1.0f, 1e-6f);
    // An eased start lags behind the straight line: at 0.05 the curve has reached only 0.00725.
    EXPECT_LT(c.Evaluate(0.05f), 0.05f);
    EXPECT_FLOAT_EQ(c.Evaluate(-3.0f), 0.0f);
    EXPECT_FLOAT_EQ(c.Evaluate(9.0f), 1.0f);
}

TEST(AnimationCurve, LinearSegmentsUnsortedKeysStepsAndDegenerateLists) {
    // The arguments are start time, start value, end time and end value: the slope is (10 - 2) / 4
    // = 2, so time 1 gives 2 + 2 = 4.
    EXPECT_NEAR(AnimationCurve::Linear(0, 2, 4, 10).Evaluate(1.0f), 4.0f, 1e-5f);
    // Keys authored out of order are used by time.
    const AnimationCurve unsorted({{1, 1, 1, 1}, {0, 0, 1, 1}, {2, 3, 2, 2}});
    EXPECT_NEAR(unsorted.Evaluate(0.5f), 0.5f, 1e-5f);
    EXPECT_NEAR(unsorted.Evaluate(2.0f), 3.0f, 1e-5f);
    const float inf = std::numeric_limits<float>::infinity();
    // An infinite tangent turns the segment into a step: the first key's value holds until the
    // next key's time, with no blend towards 5.
    EXPECT_FLOAT_EQ(AnimationCurve({{0, 1, 0, inf}, {1, 5, inf, 0}}).Evaluate(0.7f), 1.0f);
    EXPECT_FLOAT_EQ(AnimationCurve().Evaluate(0.3f), 0.0f);
    // A single key gives its value even before its own time.
    EXPECT_FLOAT_EQ(AnimationCurve({{2, 7, 0, 0}}).Evaluate(0.3f), 7.0f);
    // A NaN time must not spread into the result.
    EXPECT_FLOAT_EQ(AnimationCurve::EaseInOut(0, 0, 1, 1).Evaluate(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}
