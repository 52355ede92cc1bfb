// Experience curve, level steps up and down, growth of scale, speed and camera, Enlarge.
#include "GameplayFixture.h"
#include "core/events/EventBuses.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/haptics/Haptics.h"
#include "gameplay/player/Player.h"
#include "hud/player/PlayerPanel.h"

using namespace Gameplay;
using Scripts::Events::LevelEventBus;
using Scripts::Events::LevelEventType;
using Slurp::Test::GameplayTest;

TEST(ExperienceCurve, MatchesTheTable) {
    const std::pair<int, int> table[] = {{1, 50},   {2, 70},   {3, 130},   {4, 230},   {5, 370},   {6, 550},   {7, 770},
                                         {8, 1030}, {9, 1330}, {10, 1670}, {11, 2050}, {12, 2470}, {15, 3970}, {20, 7270}};
    for (auto [level, xp] : table) EXPECT_EQ(Player::CalculateExpForLevel(level), xp) << "level " << level;
}

class GrowthTest : public GameplayTest {
protected:
    void SetUp() override { BuildScene(); }
};

struct GainCase {
    float gain;
    int level;
    float xp;
    float next;
};

class GainTest : public GameplayTest, public ::testing::WithParamInterface<GainCase> {
protected:
    void SetUp() override { BuildScene(); }
};

TEST_P(GainTest, FromLevelOneLandsOnTheRightLevelWithOneHapticAndOneUnitPerStep) {
    const GainCase c = GetParam();
    Player* p = Slime();
    p->AddExperience(c.gain);
    EXPECT_EQ(p->Level(), c.level);
    EXPECT_FLOAT_EQ(p->CurrentXp(), c.xp);
    EXPECT_FLOAT_EQ(p->NextLevelXp(), c.next);
    EXPECT_EQ(static_cast<int>(haptics->played.size()), c.level - 1);
    for (auto preset : haptics->played) EXPECT_EQ(preset, Engine::HapticPreset::HeavyImpact);
    Step(60);  // the growth tween (0.75 s) is over
    EXPECT_FLOAT_EQ(p->transform()->LocalScale().x, 1.0f + static_cast<float>(c.level - 1));
}

INSTANTIATE_TEST_SUITE_P(Gains, GainTest,
                         ::testing::Values(GainCase{49.9f, 1, 49.9f, 50}, GainCase{50.0f, 2, 0.0f, 70},
                                           GainCase{120.0f, 3, 0.0f, 130},
                                           // 50 + 70 + 130 + 230 + 370 consumed
                                           GainCase{1000.0f, 6, 150.0f, 550}));

TEST_F(GrowthTest, ThousandInOneBiteGrowsFiveUnitsInOneTweenAndWidensTheCamera) {
    Player* p = Slime();
    const Engine::Vector3 offset = Camera()->Offset();
    p->AddExperience(1000.0f);
    EXPECT_EQ(p->Level(), 6);
    Step(30);  // 0.5 s into the 0.75 s tween: on the way, speed not yet changed
    EXPECT_GT(p->transform()->LocalScale().x, 1.5f);
    EXPECT_LT(p->transform()->LocalScale().x, 6.0f);
    EXPECT_FLOAT_EQ(p->CurrentSpeed(), 5.0f);
    Step(60);
    EXPECT_FLOAT_EQ(p->transform()->LocalScale().x, 6.0f);
    EXPECT_FLOAT_EQ(p->CurrentSpeed(), 30.0f);  // 5 x scale 6 ^ 1
    // Five steps back of (0, 10, -10) each (the defaults).
    EXPECT_NEAR(Camera()->Offset().y, offset.y + 5 * 10.0f, 1e-3);
    EXPECT_NEAR(Camera()->Offset().z, offset.z - 5 * 10.0f, 1e-3);
    // The panel shows the result.
    EXPECT_EQ(Panel()->levelText->Text(), "LV.6");
    EXPECT_EQ(Panel()->xpText->Text(), "150/550");
}

TEST_F(GrowthTest, LossAtLevelOneStaysNegativeAndIsFilledFirst) {
    Player* p = Slime();
    p->AddExperience(-30.0f);
    EXPECT_EQ(p->Level(), 1);
    EXPECT_FLOAT_EQ(p->CurrentXp(), -30.0f);
    p->AddExperience(60.0f);
    EXPECT_EQ(p->Level(), 1);
    EXPECT_FLOAT_EQ(p->CurrentXp(), 30.0f);
}

TEST_F(GrowthTest, LossBelowZeroStepsDownAndShrinks) {
    Player* p = Slime();
    p->AddExperience(50.0f + 70.0f + 10.0f);  // level 3 with 10
    Step(90);
    ASSERT_EQ(p->Level(), 3);
    haptics->played.clear();
    p->AddExperience(-100.0f);  // -90: down to 2 (+70 = -20), down to 1 (+50 = 30)
    EXPECT_EQ(p->Level(), 1);
    EXPECT_FLOAT_EQ(p->CurrentXp(), 30.0f);
    EXPECT_FLOAT_EQ(p->NextLevelXp(), 50.0f);
    EXPECT_TRUE(haptics->played.empty());  // nothing played on the way down
    Step(90);
    EXPECT_FLOAT_EQ(p->transform()->LocalScale().x, 1.0f);
    EXPECT_NEAR(Camera()->Offset().y, 10.0f, 1e-3);
}

TEST_F(GrowthTest, EnlargeLendsTwoLevelsAndItsEndTakesThemBack) {
    Player* p = Slime();
    p->AddExperience(50.0f + 70.0f + 12.5f);  // level 3 with 12.5
    ASSERT_EQ(p->Level(), 3);
    Step(60);
    LevelEventBus::Publish(LevelEventType::EnlargeStart);
    EXPECT_EQ(p->EnlargeExperience(), 130 + 230 - 12);
    EXPECT_EQ(p->Level(), 5);
    EXPECT_FLOAT_EQ(p->CurrentXp(), 0.5f);
    Step(60);
    LevelEventBus::Publish(LevelEventType::EnlargeFinished);
    EXPECT_EQ(p->Level(), 3);
    EXPECT_FLOAT_EQ(p->CurrentXp(), 12.5f);
    Step(60);
    EXPECT_FLOAT_EQ(p->transform()->LocalScale().x, 3.0f);
}

TEST_F(GrowthTest, ExperienceGainedWhileEnlargedKeepsALentLevel) {
    Player* p = Slime();
    LevelEventBus::Publish(LevelEventType::EnlargeStart);  // 1 -> 3, lends 50 + 70
    ASSERT_EQ(p->Level(), 3);
    p->AddExperience(130.0f);  // finishes level 3 for real
    ASSERT_EQ(p->Level(), 4);
    LevelEventBus::Publish(LevelEventType::EnlargeFinished);
    // 0 - 120 at level 4: one step down to 3 (+130) leaves 10.
    EXPECT_EQ(p->Level(), 3);
    EXPECT_FLOAT_EQ(p->CurrentXp(), 10.0f);
}

TEST_F(GrowthTest, OverlappingLevelStepsEndAtOneUnitPerLevelAndTheMatchingSpeed) {
    Player* p = Slime();
    p->AddExperience(50.0f);  // level 2
    Step(18);                 // 0.3 s: the first growth is still on the way
    p->AddExperience(70.0f);  // level 3
    Step(60);
    EXPECT_FLOAT_EQ(p->transform()->LocalScale().x, 3.0f);
    EXPECT_FLOAT_EQ(p->CurrentSpeed(), 15.0f);
    // A level down while the growth of a level up is on the way (the end of an Enlarge).
    p->AddExperience(130.0f);  // level 4, growing to 4
    Step(12);
    p->AddExperience(-1.0f - p->CurrentXp());  // back to level 3
    Step(80);                                  // the camera's 1.25 s too
    EXPECT_EQ(p->Level(), 3);
    EXPECT_FLOAT_EQ(p->transform()->LocalScale().x, 3.0f);
    EXPECT_FLOAT_EQ(p->CurrentSpeed(), 15.0f);
    EXPECT_NEAR(Camera()->Offset().y, 30.0f, 1e-3f);
}
