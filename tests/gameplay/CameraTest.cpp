// Camera offset tweens: level steps (with the level limit), Magnet zoom, lost close-up, shake,
// and overlapping changes, which compose on one target.
#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "core/events/EventBuses.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/player/Player.h"
#include "hud/boosters/MagnetButton.h"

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
    Slime()->AddExperience(70.0f + 130.0f + 230.0f + 370.0f);  // level 6 in one bite: 3, 4, 5 scaled, 6 (> 5) not
    Step(90);
    ExpectOffset(30.0f + 3 * 20.0f + 10.0f, -30.0f - 3 * 20.0f - 10.0f);
}

TEST_F(CameraTest, MagnetDoublesTheWholeOffsetIncludingLevelsGainedMeanwhile) {
    LevelEventBus::Publish(LevelEventType::MagnetStarted);
    Step(60);
    ExpectOffset(20.0f, -20.0f);
    Slime()->AddExperience(50.0f);  // level 2: 20 at rest, doubled
    Step(90);
    ExpectOffset(40.0f, -40.0f);
    LevelEventBus::Publish(LevelEventType::MagnetFinished);
    Step(60);
    ExpectOffset(20.0f, -20.0f);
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

// The resting offset is a function of the state: every order of the same events, each arriving
// while the changes before it are still on their way, ends at the same place, above the floor.
// The rig is set up as the game's: offset (0, 9, -7.5), steps of 0.75 of it up to level 6, the
// whole offset above, Magnet zoom 2.
enum class Ev { LevelUp, EnlargeStart, EnlargeEnd, MagnetStart, MagnetEnd, Complete, BiteToSeven };

const char* EvName(Ev e) {
    switch (e) {
        case Ev::LevelUp: return "LevelUp";
        case Ev::EnlargeStart: return "EnlargeStart";
        case Ev::EnlargeEnd: return "EnlargeEnd";
        case Ev::MagnetStart: return "MagnetStart";
        case Ev::MagnetEnd: return "MagnetEnd";
        case Ev::Complete: return "Complete";
        case Ev::BiteToSeven: return "BiteToSeven";
    }
    return "?";
}

struct OrderCase {
    std::string name;
    std::vector<Ev> events;  // in the order they arrive, 0.3 s apart
    float y, z;              // where every order of them rests
};

void PrintTo(const OrderCase& c, std::ostream* os) { *os << c.name; }

// Every order of `events` in which each start comes before its end.
std::vector<OrderCase> AllOrders(const std::string& name, std::vector<Ev> events, float y, float z) {
    std::vector<OrderCase> out;
    std::sort(events.begin(), events.end());
    do {
        auto at = [&](Ev e) { return std::find(events.begin(), events.end(), e) - events.begin(); };
        if (at(Ev::EnlargeStart) > at(Ev::EnlargeEnd) || at(Ev::MagnetStart) > at(Ev::MagnetEnd)) continue;
        std::string n = name;
        for (Ev e : events) n += std::string("_") + EvName(e);
        out.push_back({n, events, y, z});
    } while (std::next_permutation(events.begin(), events.end()));
    return out;
}

std::vector<OrderCase> OrderCases() {
    std::vector<OrderCase> all;
    auto add = [&](std::vector<OrderCase> more) { all.insert(all.end(), more.begin(), more.end()); };
    // A free Enlarge ending at or after the completion, before a level was earned: the
    // level-1 close-up, 9 / 2 (it used to end under the floor).
    add(AllOrders("EnlargeAndCompletion", {Ev::EnlargeStart, Ev::EnlargeEnd, Ev::Complete}, 4.5f, -3.75f));
    // A Magnet and an Enlarge overlapping either way: back to the level-1 rest, 9.
    add(AllOrders("MagnetAndEnlarge", {Ev::MagnetStart, Ev::MagnetEnd, Ev::EnlargeStart, Ev::EnlargeEnd}, 9.0f, -7.5f));
    // Levels gained before or after the completion: the close-up of a level-3 slime, 22.5 / 2.
    add(AllOrders("LevelsAndCompletion", {Ev::LevelUp, Ev::LevelUp, Ev::Complete}, 11.25f, -9.375f));
    // Across the level limit in one bite or level by level: 9 + 5 x 6.75 + 9.
    const float y7 = 9.0f + 5 * 6.75f + 9.0f, z7 = -7.5f - 5 * 5.625f - 7.5f;
    all.push_back({"OneBiteToSeven", {Ev::BiteToSeven}, y7, z7});
    all.push_back({"StepsToSeven", std::vector<Ev>(6, Ev::LevelUp), y7, z7});
    // A Magnet running across the completion: the close-up all the same.
    add(AllOrders("MagnetAndCompletion", {Ev::MagnetStart, Ev::MagnetEnd, Ev::Complete, Ev::LevelUp}, 7.875f, -6.5625f));
    return all;
}

class CameraOrderTest : public GameplayTest, public ::testing::WithParamInterface<OrderCase> {
protected:
    void SetUp() override {
        BuildScene();
        CameraFollow* rig = Camera();
        rig->offset = {0.0f, 9.0f, -7.5f};
        rig->increaseModifier = 0.75f;
        rig->customIncreaseLevelLimit = 6;
        rig->Start();  // re-read the authored offset (no new subscriptions)
    }
    void Apply(Ev e) {
        Player* slime = Slime();
        switch (e) {
            case Ev::LevelUp: slime->AddExperience(Player::CalculateExpForLevel(slime->Level()) - slime->CurrentXp()); break;
            case Ev::BiteToSeven: {
                float xp = -slime->CurrentXp();
                for (int l = slime->Level(); l < 7; ++l) xp += static_cast<float>(Player::CalculateExpForLevel(l));
                slime->AddExperience(xp);
                break;
            }
            case Ev::EnlargeStart: LevelEventBus::Publish(LevelEventType::EnlargeStart); break;
            case Ev::EnlargeEnd: LevelEventBus::Publish(LevelEventType::EnlargeFinished); break;
            case Ev::MagnetStart:
                UI::MagnetButton::Set(true);
                LevelEventBus::Publish(LevelEventType::MagnetStarted);
                break;
            case Ev::MagnetEnd:
                UI::MagnetButton::Set(false);
                LevelEventBus::Publish(LevelEventType::MagnetFinished);
                break;
            case Ev::Complete: LevelEventBus::Publish(LevelEventType::TargetsCompleted); break;
        }
    }
};

TEST_P(CameraOrderTest, EveryOrderRestsAtTheSamePlace) {
    const OrderCase& c = GetParam();
    for (Ev e : c.events) {
        Apply(e);
        Step(18);  // 0.3 s: the change before is still on its way
        EXPECT_GT(Camera()->Offset().y, 0.0f) << "under the floor after " << EvName(e);
    }
    Step(180);
    EXPECT_FALSE(Camera()->OffsetTweening());
    EXPECT_NEAR(Camera()->Offset().y, c.y, 1e-3f);
    EXPECT_NEAR(Camera()->Offset().z, c.z, 1e-3f);
    EXPECT_EQ(Camera()->RestingOffset(), Camera()->Offset());
}

INSTANTIATE_TEST_SUITE_P(Orders, CameraOrderTest, ::testing::ValuesIn(OrderCases()),
                         [](const ::testing::TestParamInfo<OrderCase>& p) { return p.param.name; });

TEST_F(CameraTest, ALostLevelClosesInWhateverComesAfter) {
    LevelEventBus::Publish(LevelEventType::MagnetStarted);
    Slime()->AddExperience(50.0f);
    Step(6);
    LevelEventBus::Publish(LevelEventType::LevelLost);
    Step(6);
    LevelEventBus::Publish(LevelEventType::MagnetFinished);
    Step(120);
    ExpectOffset(3.77f, -2.67f);
}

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
