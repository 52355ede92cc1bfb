// Camera offset tweens: level steps (with the level limit), Magnet zoom, lost close-up, shake.
#include "GameplayFixture.h"
#include "core/events/EventBuses.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/player/Player.h"

using namespace Gameplay;
using CoreTemplate::Scripts::Events::LevelEventBus;
using CoreTemplate::Scripts::Events::LevelEventType;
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
    Camera()->Start();  // re-read the authored offset with the new factor (no new subscriptions)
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
