// Steering every physics step, coasting, movement sounds, the trail, skins, level events.
#include <algorithm>
#include <set>
#include <stdexcept>

#include "GameplayFixture.h"
#include "core/events/EventBuses.h"
#include "core/services/ServiceLocator.h"
#include "core/skins/ISkinSelection.h"
#include "engine/physics/Rigidbody.h"
#include "gameplay/LevelLink.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/joysticks/MyDynamicJoystick.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/SlimePart.h"
#include "hud/boosters/MagnetButton.h"
#include "levels/walls/PlayAreaGrowth.h"
#include "levels/walls/WallSpawner.h"

using namespace Gameplay;
using Scripts::Core::ServiceLocator;
using Scripts::Events::LevelEventBus;
using Scripts::Events::LevelEventType;
using Slurp::Test::GameplayTest;

// Drives the slime with a held stick and fixed physics steps, then reads the results from the
// body's velocity, the animator state, the sound index and the count of active blobs. SetUp()
// builds the scene for each test, so a test starts with a still body. Level events and the started
// and finished flags are set by hand to bring the slime into a given state. The last two tests put
// a small skin record into the service locator, which Change() reads and writes.
class MovementTest : public GameplayTest {
protected:
    void SetUp() override { BuildScene(); }
    Engine::Vector3 Velocity() const { return Slime()->Body()->Velocity(); }
    // The speed the body keeps through one step of its own damping.
    float DampedSpeed(float speed) const { return speed / (1.0f + Slime()->Body()->Drag() * 0.02f); }
    int ActiveBlobs() const {
        int n = 0;
        for (SlimePart* p : Engine::FindObjectsOfType<SlimePart>()) n += p->gameObject()->activeInHierarchy();
        return n;
    }
};

TEST_F(MovementTest, SmallDeflectionGivesFullSpeedAlongTheStick) {
    // A deflection of 0.3 already expects the full speed of 5, less one step of damping. With a
    // drag of 5, for example, that would be 5 / (1 + 5 x 0.02) = 4.55.
    Steer(0.3f, 0.0f);
    StepFixed(1);
    EXPECT_NEAR(Velocity().x, DampedSpeed(5.0f), 1e-3f);
    EXPECT_NEAR(Velocity().z, 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(Velocity().y, 0.0f);
    EXPECT_TRUE(Slime()->IsMoving());
    EXPECT_EQ(Slime()->SkinAnimator()->CurrentState(), "SlimeMove");
    EXPECT_TRUE(Slime()->SkinAnimator()->GetBool("Move"));
}

TEST_F(MovementTest, ReleasedStickLeavesTheVelocityToTheBodysDamping) {
    Steer(0.0f, 1.0f);
    StepFixed(10);
    const float moving = glm::length(Velocity());
    Steer(0.0f, 0.0f);
    StepFixed(1);
    EXPECT_NEAR(glm::length(Velocity()), DampedSpeed(moving), 1e-3f);
    EXPECT_EQ(Slime()->SkinAnimator()->CurrentState(), "SlimeIdle");
    StepFixed(25);  // half a second later it has all but stopped
    EXPECT_LT(glm::length(Velocity()), 0.1f * moving);
    // Damping divides the speed by the same factor in each step, so it nears zero without reaching
    // it; a hard stop on release would fail here.
    EXPECT_GT(glm::length(Velocity()), 0.0f);
}

TEST_F(MovementTest, StickIsIgnoredBeforeTheStartAndAfterTheEnd) {
    LevelLink::SetGameStarted(false);
    Steer(1.0f, 0.0f);
    StepFixed(5);
    EXPECT_FLOAT_EQ(glm::length(Velocity()), 0.0f);
    // The stick is still held, so this second half shows that the finished flag blocks movement
    // even when the game has started.
    LevelLink::SetGameStarted(true);
    LevelLink::SetLevelFinished(true);
    StepFixed(5);
    EXPECT_FLOAT_EQ(glm::length(Velocity()), 0.0f);
    EXPECT_FALSE(Slime()->IsMoving());
}

TEST_F(MovementTest, TurnsTowardTheStickByStepTimesRotationSpeed) {
    Steer(1.0f, 0.0f);
    StepFixed(1);
    // From facing +Z toward +X: a lerp by 0.02 x 10 = 0.2 of the way.
    const float yaw = Engine::Quat::ToEuler(Slime()->transform()->Rotation()).y;
    // 0.2 of 90 degrees is about 18, and the window of 10 to 30 leaves room for how the lerp is
    // done.
    EXPECT_GT(yaw, 10.0f);
    EXPECT_LT(yaw, 30.0f);
    // If each step leaves 0.8 of the angle, far less than the allowed 1 degree remains after 61
    // steps.
    StepFixed(60);
    EXPECT_NEAR(Engine::Quat::ToEuler(Slime()->transform()->Rotation()).y, 90.0f, 1.0f);
}

TEST_F(MovementTest, TrailDropsBlobsOnlyAboveSpeedOneAndOnlyWhenOn) {
    Steer(0.0f, 1.0f);
    StepFixed(1);  // first step: the body was still, so no blob yet
    EXPECT_EQ(ActiveBlobs(), 0);
    StepFixed(10);  // 0.2 s of fast movement: one blob per 0.1 s
    EXPECT_GE(ActiveBlobs(), 1);

    Slime()->trail = false;
    Step(180);  // the dropped blobs shrink away and return
    // The stick is still held forward, so these are 50 steps of fast movement in which a trail
    // left on would drop new blobs.
    StepFixed(50);
    EXPECT_EQ(ActiveBlobs(), 0);
}

TEST_F(MovementTest, MovementSoundsCycleOnePerQuarterSecondOfFastMovement) {
    Steer(1.0f, 0.0f);
    StepFixed(1);
    EXPECT_EQ(Slime()->MoveSoundIndex(), 0);
    StepFixed(13);  // 13 fast steps = 0.26 s: the countdown passed 0 once
    EXPECT_EQ(Slime()->MoveSoundIndex(), 1);
    Steer(0.0f, 0.0f);
    StepFixed(30);  // stopping does not reset the countdown
    EXPECT_EQ(Slime()->MoveSoundIndex(), 1);
    Steer(1.0f, 0.0f);
    // The first step starts from a body that has almost stopped. The 26 fast ones after it make
    // 0.52 s, enough for two more sounds: the index goes from 1 to 2 and then to 0.
    StepFixed(1 + 2 * 13);
    EXPECT_EQ(Slime()->MoveSoundIndex(), 0);  // three sounds: wrapped round
}

TEST_F(MovementTest, MagnetLeavesTheMovementAnimationAlone) {
    LevelEventBus::Publish(LevelEventType::MagnetStarted);
    UI::MagnetButton::Set(true);
    EXPECT_EQ(Slime()->SkinAnimator()->CurrentState(), "Slime1_MagnetAnim");
    EXPECT_TRUE(Slime()->magnet->activeSelf());
    Steer(1.0f, 0.0f);
    StepFixed(3);
    EXPECT_EQ(Slime()->SkinAnimator()->CurrentState(), "Slime1_MagnetAnim");
    EXPECT_FALSE(Slime()->IsMoving());
    UI::MagnetButton::Set(false);
    LevelEventBus::Publish(LevelEventType::MagnetFinished);
    EXPECT_FALSE(Slime()->magnet->activeSelf());
    EXPECT_EQ(Slime()->SkinAnimator()->CurrentState(), "SlimeMove");
}

TEST_F(MovementTest, TargetsCompletedCelebratesAndEndsTheMagnet) {
    int magnetFinished = 0;
    static int* counter = nullptr;
    counter = &magnetFinished;
    auto onFinished = +[] { ++*counter; };
    LevelEventBus::Subscribe(LevelEventType::MagnetFinished, onFinished);
    UI::MagnetButton::Set(true);
    Steer(1.0f, 0.0f);
    StepFixed(5);
    LevelEventBus::Publish(LevelEventType::TargetsCompleted);
    EXPECT_FALSE(UI::MagnetButton::Active());
    EXPECT_EQ(magnetFinished, 1);
    EXPECT_TRUE(Slime()->levelCompleteVfx->activeSelf());
    Step(40);
    EXPECT_NEAR(Engine::Quat::ToEuler(Slime()->transform()->Rotation()).y, 180.0f, 0.5f);
    EXPECT_EQ(Slime()->SkinAnimator()->CurrentState(), "Win");
    LevelEventBus::Unsubscribe(LevelEventType::MagnetFinished, onFinished);
}

TEST_F(MovementTest, LevelLostStopsAndDroops) {
    Steer(1.0f, 0.0f);
    StepFixed(5);
    LevelEventBus::Publish(LevelEventType::LevelLost);
    // Read with no physics step after the event, so the stop must come from the event itself;
    // damping would leave some speed.
    EXPECT_FLOAT_EQ(glm::length(Velocity()), 0.0f);
    Step(2);
    EXPECT_EQ(Slime()->SkinAnimator()->CurrentState(), "Lose");
}

// The shop's selection as the game sees it: Fourth opened, as on a first launch; a skin not
// opened is refused as the shop's record refuses it.
class SkinSelection final : public Scripts::Core::ISkinSelection {
public:
    static SkinSelection& Register() {
        auto selection = std::make_shared<SkinSelection>();
        ServiceLocator::RegisterService<Scripts::Core::ISkinSelection>(selection);
        return *selection;
    }
    Enums::CharacterSkin SelectedCharacterSkin() const override { return _selected; }
    void SetSelectedCharacterSkin(Enums::CharacterSkin skin) override {
        if (!opened.count(skin)) throw std::invalid_argument("value");
        _selected = skin;
    }
    void Dispose() override {}

    std::set<Enums::CharacterSkin> opened{Enums::CharacterSkin::Fourth};

private:
    Enums::CharacterSkin _selected = Enums::CharacterSkin::Fourth;
};

TEST_F(MovementTest, ChangeStepsThroughTheOpenedSkins) {
    SkinSelection& record = SkinSelection::Register();
    // Opens values 0 to 7, so none of the steps below can be refused.
    for (int s = 0; s < 8; ++s) record.opened.insert(static_cast<Enums::CharacterSkin>(s));
    // Both 1 and the last value, 7, lead to 3; from 3 upward the step goes to the next value.
    const std::pair<int, int> steps[] = {{1, 3}, {5, 6}, {6, 7}, {7, 3}, {3, 4}};
    for (auto [from, to] : steps) {
        record.SetSelectedCharacterSkin(static_cast<Enums::CharacterSkin>(from));
        Slime()->Change();
        EXPECT_EQ(static_cast<int>(record.SelectedCharacterSkin()), to) << "from " << from;
        // Model names count from 1 and the enum values from 0, so value 3 is Slime_4.
        EXPECT_EQ(Slime()->SkinModel()->gameObject()->Name(), "Slime_" + std::to_string(to + 1) + "(Clone)");
        // Checked without a frame in between: the old model has to leave the container within
        // Change() itself.
        EXPECT_EQ(Slime()->slimeContainer->ChildCount(), 1);
    }
}

TEST_F(MovementTest, ChangeToASkinNotOpenedIsRefusedAndKeepsTheModel) {
    SkinSelection::Register();
    // Only Fourth is opened on a first launch: Fourth -> Fifth is refused.
    EXPECT_THROW(Slime()->Change(), std::invalid_argument);
    // The refusal must leave the model alone, or the slime would wear a skin that the record
    // doesn't hold.
    EXPECT_EQ(Slime()->SkinModel()->gameObject()->Name(), "Slime_4(Clone)");
}

// Without its container the skin has nowhere to go: the change is refused with one error line,
// and the slime keeps every part (mouth, catcher, outline, magnet) and its model.
TEST_F(MovementTest, ChangeSkinWithoutAContainerIsRefusedAndKeepsTheSlimeWhole) {
    Player* slime = Slime();
    const int children = slime->transform()->ChildCount();
    Gameplay::Slime* model = slime->SkinModel();
    ASSERT_GT(children, 1);
    slime->slimeContainer = {};
    log.Clear();
    slime->ChangeSkin("CharacterSkins/Slime_5");
    EXPECT_EQ(slime->transform()->ChildCount(), children);
    EXPECT_EQ(slime->SkinModel(), model);
    EXPECT_NE(slime->Mouth(), nullptr);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 1u) << log.Dump();
}

// The slime never leaves the play area: pushed past a wall (a growth step, a slime wider than
// the gap) it is set back with its edge on the wall's face, or centred when it outgrew the floor;
// inside, it is left alone.
TEST_F(MovementTest, TheSlimeNeverLeavesThePlayArea) {
    Engine::GameObject* floor = Make("Floor");
    floor->SetActive(false);
    floor->AddComponent<Generation::WallSpawner>();  // no wall template: a bare fence for the rule
    floor->transform()->SetLocalScale({2, 1, 2});    // the walls' faces 3 units from the centre
    floor->SetActive(true);
    Step(30);  // found on a later step
    const std::tuple<Engine::Vector3, float, float> cases[] = {
        {{1.0f, 0, -1.0f}, 1.0f, 1.0f},  // inside: untouched
        {{9.0f, 0, 0.2f}, 1.0f, 2.5f},   // far past the right wall: edge on its face
        {{-4.0f, 0, -7.0f}, 2.0f, 2.0f}, // past a corner, at scale 2
        {{5.0f, 0, 5.0f}, 7.0f, 0.0f},   // wider than the floor: the middle
    };
    for (auto [at, scale, limit] : cases) {
        Slime()->transform()->SetLocalScale(Engine::Vector3(scale));
        Slime()->Body()->SetPosition(at);
        StepFixed(2);
        const Engine::Vector3 p = Slime()->Body()->Position();
        if (at.x == 1.0f) {
            EXPECT_NEAR(p.x, at.x, 0.05f);
            EXPECT_NEAR(p.z, at.z, 0.05f);
            continue;
        }
        EXPECT_LE(std::abs(p.x), limit + 0.05f) << at.x << " at scale " << scale;
        EXPECT_LE(std::abs(p.z), limit + 0.05f) << at.z << " at scale " << scale;
    }
}

// The floor, its walls and the place round it grow with the slime once the camera has pulled
// back past the floor: kept `viewShare` camera distances wide, never past what the level allows,
// never back; the floor's top stays at 0 and its centre on the origin, the room scales about the
// origin, and the slime is still kept inside the grown walls.
TEST_F(MovementTest, ThePlayAreaGrowsWithTheSlimeAsFarAsTheLevelAllows) {
    Engine::GameObject* level = Make("Level");
    level->SetActive(false);
    Engine::GameObject* floor = Make("Floor", level->transform());
    floor->transform()->SetLocalScale({4, 1, 4});
    floor->AddComponent<Generation::WallSpawner>();
    Engine::GameObject* room = Make("Surroundings", level->transform());
    Engine::GameObject* chair = Make("Chair", room->transform());
    chair->transform()->SetLocalPosition({20, -3, 4});
    auto* growth = level->AddComponent<Generation::PlayAreaGrowth>();
    growth->floor = floor->transform();
    growth->surroundings = room->transform();
    growth->viewShare = 1.1f;
    level->SetActive(true);
    Step(3);

    const float width = 20.0f;  // 5 floor units at scale 4
    auto expected = [&](int slimeLevel, float allowed) {
        const float distance = Engine::Vec3::Magnitude(Camera()->RestingOffset(slimeLevel, false, false));
        return std::clamp(1.1f * distance / width, 1.0f, allowed);
    };
    const std::pair<int, float> table[] = {{1, 8.0f}, {4, 8.0f}, {9, 8.0f}, {9, 1.5f}, {9, 1.0f}, {30, 8.0f}};
    for (auto [slimeLevel, allowed] : table) {
        growth->maxGrowth = allowed;
        EXPECT_FLOAT_EQ(growth->GrowthFor(slimeLevel), expected(slimeLevel, allowed)) << slimeLevel << " " << allowed;
    }
    EXPECT_FLOAT_EQ(growth->GrowthFor(1), 1.0f);  // the start's floor is what the level laid out
    EXPECT_FLOAT_EQ(growth->GrowthFor(30), 8.0f);

    growth->maxGrowth = 8.0f;
    float xp = 0.0f;
    for (int l = 1; l < 9; ++l) xp += static_cast<float>(Player::CalculateExpForLevel(l));
    Slime()->AddExperience(xp);
    Step(120, 1.0f / 60.0f);  // past the 1.25 s step
    ASSERT_EQ(Slime()->Level(), 9);
    const float k = expected(9, 8.0f);
    ASSERT_GT(k, 2.0f);
    EXPECT_NEAR(growth->Growth(), k, 1e-3f);
    EXPECT_NEAR(floor->transform()->LossyScale().x, 4.0f * k, 1e-3f);
    EXPECT_NEAR(floor->transform()->Position().y, 0.0f, 1e-4f);
    const Engine::Vector3 centre = floor->transform()->TransformPoint(Generation::WallSpawner::FloorCentre);
    EXPECT_NEAR(centre.x, 0.0f, 1e-3f);
    EXPECT_NEAR(centre.z, 0.0f, 1e-3f);
    EXPECT_NEAR(chair->transform()->Position().x, 20.0f * k, 1e-3f);
    EXPECT_NEAR(chair->transform()->Position().y, -3.0f * k, 1e-3f);

    // Levels lost keep the grown floor.
    Slime()->AddExperience(-xp * 0.9f);
    Step(120, 1.0f / 60.0f);
    EXPECT_LT(Slime()->Level(), 9);
    EXPECT_NEAR(growth->Growth(), k, 1e-3f);

    // Still fenced: pushed far out, the slime comes back inside the grown walls.
    Slime()->Body()->SetPosition({500.0f, 0.5f, -500.0f});
    StepFixed(30);
    const float inner = Generation::WallSpawner::InnerHalfWidth * 4.0f * k;
    EXPECT_LE(std::abs(Slime()->Body()->Position().x), inner + 0.05f);
    EXPECT_LE(std::abs(Slime()->Body()->Position().z), inner + 0.05f);
    EXPECT_GT(std::abs(Slime()->Body()->Position().x), 1.5f * 4.0f);  // out where the old wall was
}
