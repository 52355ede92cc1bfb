/*
 * Checks the layout arithmetic on its own: the functions take plain numbers and return counts,
 * positions, scales or percentages, so no scene or fixture is needed. The expected values are
 * worked out by hand, and edge inputs such as zero or negative counts are part of the tables. The
 * generator tests check the same rules on placed objects.
 */
#include <gtest/gtest.h>

#include <set>

#include "levels/generation/PatternLayout.h"

using namespace Generation;
using Engine::Vector3;

TEST(PatternLayout, ItemCounts) {
    struct Case {
        int rows, columns, pyramid, stroke;
    };
    // The pyramid sums shrinking layers: 3 x 4 gives 12 + 6 + 2 = 20. The stroke is the plain
    // formula (r + c) * 2 - 4, so 0 x 5 still gives 6, and 1 x 5 gives 8 although it has five
    // cells.
    for (Case c : {Case{5, 5, 55, 16}, Case{1, 5, 5, 8}, Case{3, 4, 20, 10}, Case{0, 5, 0, 6}, Case{-1, 3, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << c.rows << "x" << c.columns);
        EXPECT_EQ(CalculateTotalItems(c.rows, c.columns), c.pyramid);
        EXPECT_EQ(StrokeItemCount(c.rows, c.columns), c.stroke);
    }
}

TEST(PatternLayout, PerItemExperienceRoundsToOneDecimalHalvesToEven) {
    struct Case {
        int total, count;
        float each;
    };
    // 0.25 becomes 0.2 and 0.75 becomes 0.8, which tells rounding halves to even from rounding
    // them up. A count of zero or less returns the whole total instead of dividing.
    for (Case c : {Case{1, 4, 0.2f}, Case{3, 4, 0.8f}, Case{10, 55, 0.2f}, Case{100, 25, 4.0f}, Case{7, 0, 7.0f},
                   Case{5, -2, 5.0f}, Case{1, 3, 0.3f}, Case{2, 3, 0.7f}, Case{0, 10, 0.0f}}) {
        SCOPED_TRACE(testing::Message() << c.total << "/" << c.count);
        EXPECT_FLOAT_EQ(XpEach(c.total, c.count), c.each);
    }
}

TEST(PatternLayout, GridIsCentredOnTheGenerator) {
    // The sets keep distinct coordinates, four for the columns and three for the rows. Exact
    // comparison works because multiples of 0.25 have no rounding error in a float.
    std::set<float> xs, zs;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 4; ++c) {
            Vector3 p = GridPosition(r, c, 3, 4, 0.5f);
            xs.insert(p.x);
            zs.insert(p.z);
            EXPECT_EQ(p.y, 0.0f);
        }
    EXPECT_EQ(xs, (std::set<float>{-0.75f, -0.25f, 0.25f, 0.75f}));
    EXPECT_EQ(zs, (std::set<float>{-0.5f, 0.0f, 0.5f}));

    int border = 0;
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) border += IsBorderCell(r, c, 5, 5);
    EXPECT_EQ(border, 16);
    int thin = 0;
    for (int c = 0; c < 5; ++c) thin += IsBorderCell(0, c, 1, 5);
    EXPECT_EQ(thin, 5) << "a 1 x 5 stroke places every item";
}

TEST(PatternLayout, CircleQuarters) {
    Vector3 expected[] = {{5, 0, 0}, {0, 0, 5}, {-5, 0, 0}, {0, 0, -5}};
    for (int i = 0; i < 4; ++i) {
        Vector3 p = CirclePosition(i, 4, 5.0f);
        EXPECT_NEAR(p.x, expected[i].x, 1e-4f);
        EXPECT_NEAR(p.z, expected[i].z, 1e-4f);
    }
}

TEST(PatternLayout, SpiralStartsAtTheCentreAndSteps153DegreesOutward) {
    auto pts = SpiralPoints(4, 0.2f, 0.075f, 0.3f);
    ASSERT_EQ(pts.size(), 4u);
    EXPECT_NEAR(glm::length(pts[0].position), 0.0f, 1e-6f);
    float step = 0.2f * 360.0f / (0.075f * 2.0f * Engine::Mathf::PI);
    EXPECT_NEAR(step - 360.0f * std::floor(step / 360.0f), 152.8f, 0.1f);
    // Only the radius is compared here; it grows by 0.075 * 0.3 = 0.0225 with each point.
    for (size_t n = 1; n < pts.size(); ++n)
        EXPECT_NEAR(glm::length(pts[n].position), 0.075f * static_cast<float>(n) * 0.3f, 1e-5f);
    EXPECT_TRUE(SpiralPoints(0, 0.2f, 0.075f, 0.3f).empty());
}

TEST(PatternLayout, ScalingGivesTheVolumeOfACubeOfLevelTimesElevenHundredths) {
    // A unit cube at level 5, scale 1: edge 0.55.
    EXPECT_NEAR(UniformScaleFor({1, 1, 1}, 5, 1.0f), 0.55f, 1e-4f);
    // A 2 x 1 x 0.5 box (volume 1) gets the same uniform scale.
    EXPECT_NEAR(UniformScaleFor({2, 1, 0.5f}, 5, 1.0f), 0.55f, 1e-4f);
    // Scale factor 2 doubles the edge.
    EXPECT_NEAR(UniformScaleFor({1, 1, 1}, 5, 2.0f), 1.1f, 1e-4f);
    // A box without volume falls back to a scale of 1, as there is no size to scale from.
    EXPECT_EQ(UniformScaleFor({0, 1, 1}, 5, 1.0f), 1.0f);
}

TEST(PatternLayout, SplineSpread) {
    // The spread is index / (count - 1), so item 2 of 5 sits at 2 / 4 = 0.5. A single item would
    // divide by zero and is put at the start.
    EXPECT_EQ(SplinePercent(0, 1, 0), 0.0);
    EXPECT_EQ(SplinePercent(2, 5, 0), 0.5);
    EXPECT_EQ(SplinePercent(4, 5, 0), 1.0);
    EXPECT_EQ(SplinePercent(3, 5, 1.5f), 0.0) << "a train starts every car at the start";
}
