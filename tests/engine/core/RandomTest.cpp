/*
 * Checks that equal seeds repeat a sequence and that ranges keep their bounds, including empty and
 * reversed ones.
 */
#include "engine/core/Random.h"
#include "support/TestEngine.h"

using namespace Engine;
using Randoms = Slurp::Test::EngineTest;

TEST_F(Randoms, SeededRangesAndRepeatability) {
    Random::InitState(42);
    std::vector<float> first;
    for (int i = 0; i < 5; ++i) first.push_back(Random::Value());
    Random::InitState(42);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(Random::Value(), first[static_cast<size_t>(i)]);

    bool sawMin = false, sawMaxMinusOne = false;
    // With four possible integers, 2000 draws make missing 3 or 6 practically impossible.
    for (int i = 0; i < 2000; ++i) {
        int v = Random::Range(3, 7);  // integers: max excluded
        ASSERT_GE(v, 3);
        ASSERT_LT(v, 7);
        sawMin |= v == 3;
        sawMaxMinusOne |= v == 6;
        float f = Random::Range(-1.0f, 1.0f);  // floats: both ends included
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
        Vector2 c = Random::InsideUnitCircle();
        // The slack covers rounding in the length.
        ASSERT_LE(glm::length(c), 1.0001f);
    }
    EXPECT_TRUE(sawMin && sawMaxMinusOne);
    EXPECT_EQ(Random::Range(5, 5), 5);
    // A reversed range returns its first argument, like an empty one.
    EXPECT_EQ(Random::Range(5, 2), 5);
}
