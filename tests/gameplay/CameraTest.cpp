// Camera offset tweens: level steps (with the level limit), Magnet zoom, lost close-up, shake,
// and overlapping changes, which compose on one target.
#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "core/events/EventBuses.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/player/Player.h"

using namespace Gameplay;
using Scripts::Events::LevelEventBus;
using Scripts::Events::LevelEventType;
using Slurp::Test::GameplayTest;

class CameraTest : public GameplayTest {
protected:
    void SetUp() override { BuildScene(); }
    void ExpectOffset(float y, float z) {
        EXPECT_NEAR(Camera()->Offset().y, y, 1e-3f);
        EXPECT_NEAR(Camera()->Offset().z, z, 1e-3f);
        EXPECT_FLOAT_EQ(Camera()->Offset().x, 0.0f);
    }
};

TEST_F(CameraTest, GlidesInOnLevelStartThenFollowsRigidly) {
    LevelEventBus::Publish(LevelEventType::LevelStarted);
    Step(20);
    EXPECT_FALSE(Camera()->Following());
    Step(20);
    ASSERT_TRUE(Camera()->Following());
    Slime()->transform()->SetPosition({3, 0, 4});
    Step(1);
    const Engine::Vector3 p = Camera()->transform()->Position();
    EXPECT_NEAR(p.x, 3.0f, 1e-4f);
    EXPECT_NEAR(p.y, 10.0f, 1e-4f);
    EXPECT_NEAR(p.z, -6.0f, 1e-4f);
}

TEST_F(CameraTest, TwoLevelsInOneBiteTweenTheOffsetTwoStepsIn125Seconds) {
    Slime()->AddExperience(120.0f);  // level 1 -> 3
    Step(60);                        // 1 s: on the way
    EXPECT_LT(Camera()->Offset().y, 30.0f);
    EXPECT_GT(Camera()->Offset().y, 25.0f);
    Step(16);
    ExpectOffset(30.0f, -30.0f);
}

TEST_F(CameraTest, StepsAboveTheLevelLimitUseTheUnscaledStep) {
    Camera()->increaseModifier = 2.0f;
    Camera()->Start();              // re-read the authored offset with the new factor (no new subscriptions)
    Slime()->AddExperience(50.0f);  // level 2: step 20 (scaled)
    Step(90);
    ExpectOffset(30.0f, -30.0f);
    Slime()->AddExperience(70.0f + 130.0f + 230.0f + 370.0f);  // level 6 (> 5): steps of 10 from now on
    Step(90);
    ExpectOffset(30.0f + 4 * 10.0f, -30.0f - 4 * 10.0f);
}

TEST_F(CameraTest, MagnetDoublesAndHalvesTheWholeOffsetIncludingLevelsGainedMeanwhile) {
    LevelEventBus::Publish(LevelEventType::MagnetStarted);
    Step(60);
    ExpectOffset(20.0f, -20.0f);
    Slime()->AddExperience(50.0f);
    Step(90);
    ExpectOffset(30.0f, -30.0f);
    LevelEventBus::Publish(LevelEventType::MagnetFinished);
    Step(60);
    ExpectOffset(15.0f, -15.0f);
}

TEST_F(CameraTest, ZoomFactorZeroLeavesTheMagnetOffTheCamera) {
    Camera()->zoomFactor = 0.0f;
    LevelEventBus::Publish(LevelEventType::MagnetStarted);
    Step(60);
    ExpectOffset(10.0f, -10.0f);
}

TEST_F(CameraTest, LostLevelClosesInToTheFixedCloseUp) {
    Slime()->AddExperience(1000.0f);
    Step(30);  // mid-way through the widening
    LevelEventBus::Publish(LevelEventType::LevelLost);
    Step(120);
    ExpectOffset(3.77f, -2.67f);
}

TEST_F(CameraTest, ShakeIsReplacedNotStackedAndStopsWhenAsked) {
    Camera()->StopShake();  // none running: nothing happens
    EXPECT_FALSE(Camera()->Shaking());
    Camera()->Shake();
    Camera()->Shake();
    EXPECT_TRUE(Camera()->Shaking());
    Step(30);
    EXPECT_TRUE(Camera()->Shaking()) << "loops until stopped";
    Camera()->StopShake();
    EXPECT_FALSE(Camera()->Shaking());
}

// Overlapping offset changes compose on one target: the end never depends on the timing.
struct OverlapCase {
    const char* name;
    std::vector<std::pair<float, LevelEventType>> events;  // (seconds from the start, event)
    std::vector<float> levelUpsAt;                         // seconds: one level gained each
    float y, z;                                            // where the offset ends
};

class CameraOverlapTest : public GameplayTest, public ::testing::WithParamInterface<OverlapCase> {
protected:
    void SetUp() override { BuildScene(); }
};

TEST_P(CameraOverlapTest, EndsOnTheTargetOfAllChanges) {
    const OverlapCase& c = GetParam();
    const float frame = 0.05f;
    size_t e = 0, u = 0;
    float xp = 50.0f;
    for (int i = 0; i < 140; ++i) {  // 7 s
        const float t = static_cast<float>(i) * frame;
        while (e < c.events.size() && c.events[e].first <= t + 1e-4f) LevelEventBus::Publish(c.events[e++].second);
        while (u < c.levelUpsAt.size() && c.levelUpsAt[u] <= t + 1e-4f) {
            Slime()->AddExperience(xp);  // exactly one level
            xp = static_cast<float>(Player::CalculateExpForLevel(Slime()->Level()));
            ++u;
        }
        Step(1, frame);
    }
    EXPECT_FALSE(Camera()->OffsetTweening());
    EXPECT_NEAR(Camera()->Offset().y, c.y, 1e-3f) << c.name;
    EXPECT_NEAR(Camera()->Offset().z, c.z, 1e-3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(
    Overlaps, CameraOverlapTest,
    ::testing::Values(
        // Magnet (10 -> 20), a level (-> 30), the Magnet's end 0.1 s later halves it all.
        OverlapCase{"MagnetEndJustAfterALevel",
                    {{0.0f, LevelEventType::MagnetStarted}, {2.1f, LevelEventType::MagnetFinished}},
                    {2.0f},
                    15,
                    -15},
        // The completion zoom-in while level steps are still on the way halves their sum.
        OverlapCase{"CompletionDuringLevelSteps", {{0.6f, LevelEventType::MagnetFinished}}, {0.0f, 0.3f, 0.5f}, 20, -20},
        // Levels in quick succession add up, each a full step.
        OverlapCase{"LevelsInQuickSuccession", {}, {0.0f, 0.2f, 0.4f, 0.6f}, 50, -50},
        // The lost close-up replaces whatever is on the way, a later Magnet end scales it.
        OverlapCase{
            "LostDuringAMagnet",
            {{0.0f, LevelEventType::MagnetStarted}, {0.3f, LevelEventType::LevelLost}, {0.5f, LevelEventType::MagnetFinished}},
            {0.1f},
            3.77f / 2,
            -2.67f / 2}),
    [](const ::testing::TestParamInfo<OverlapCase>& p) { return std::string(p.param.name); });

TEST_F(CameraTest, AChangeFromElsewhereTweensFromTheCurrentOffsetToTheTarget) {
    Slime()->AddExperience(50.0f);  // heading for 20
    Step(30);
    const Engine::Vector3 t = Camera()->OffsetTarget();
    EXPECT_NEAR(t.y, 20.0f, 1e-4f);
    EXPECT_LT(Camera()->Offset().y, 20.0f);
    Camera()->TweenOffsetTo({t.x, t.y * 1.5f, t.z * 1.5f}, 0.5f);
    Step(40);
    ExpectOffset(30.0f, -30.0f);
    EXPECT_EQ(Camera()->OffsetTarget(), Camera()->Offset());
}
