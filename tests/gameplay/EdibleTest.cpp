// Catching, pulling, shrinking and eating; struggle on contact; stacks, pyramids, outlines.
#include <cmath>
#include <vector>

#include "GameplayFixture.h"
#include "core/events/EventBuses.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "gameplay/LevelLink.h"
#include "gameplay/edibles/Edible.h"
#include "gameplay/player/Player.h"
#include "hud/boosters/MagnetButton.h"
#include "levels/generation/InfiniteJump.h"
#include "levels/generation/SelfRotation.h"

using namespace Gameplay;
using Slurp::Test::GameplayTest;

// Positions are compared between centres: DistanceToMouth measures from the edible's origin to the
// slime's mouth transform, not between surfaces.
class EdibleTest : public GameplayTest {
protected:
    void SetUp() override { BuildScene(); }
    float DistanceToMouth(Edible* e) const {
        return Engine::Vec3::Distance(e->transform()->Position(), Slime()->Mouth()->Position());
    }
    // Steps single fixed-length frames until the edible is caught (at most `frames`).
    bool StepUntilCaught(Edible* e, int frames = 10) {
        // The state is tested before a frame is stepped, so an edible that is already caught costs
        // no time. The return line reads it again, which lets a catch on the last permitted frame
        // still count.
        for (int i = 0; i < frames && !e->IsMovingToPlayer(); ++i) StepFixed();
        return e->IsMovingToPlayer();
    }
};

TEST_F(EdibleTest, EqualLevelIsCaughtAndEatenWithExactExperienceAndCoins) {
    Slime()->SetLevel(3);
    // With the default size of 0.5 the box reaches from z 0.65 to 1.15, close enough to the slime
    // at the origin to be touched without steering.
    Edible* e = MakeEdible(3, 2.5f, 0.0f, 0.9f);
    ASSERT_TRUE(StepUntilCaught(e));
    EXPECT_EQ(e->Rb()->Constraints(), 126);
    EXPECT_FALSE(e->GetComponent<Engine::Collider>()->enabled());
    Step(60);
    EXPECT_FALSE(e->gameObject()->activeSelf());
    EXPECT_TRUE(e->IsAlive());  // deactivated, not destroyed
    // The slime was put on level 3 by SetLevel and holds no experience, so the total must equal
    // the edible's 2.5 with no rounding.
    EXPECT_FLOAT_EQ(Slime()->CurrentXp(), 2.5f);
    EXPECT_EQ(LevelLink::Coins(), 3);  // the object's level, not its experience
}

TEST_F(EdibleTest, TooBigStrugglesAtOnceThenEveryHalfSecondOfContact) {
    Slime()->SetLevel(2);
    Edible* e = MakeEdible(3, 10.0f, 0.0f, 0.9f);
    // A single frame is allowed and the catch must fail, so the struggle checked next has to come
    // from the first contact and not from the stay countdown.
    ASSERT_FALSE(StepUntilCaught(e, 1));
    EXPECT_EQ(Slime()->SkinAnimator()->CurrentState(), "SlimeStruggle");
    EXPECT_FALSE(e->IsMovingToPlayer());
    // The stay countdown runs in physics steps of 0.02 s: the 25th step of contact after the
    // entry struggles again and restarts it.
    EXPECT_FLOAT_EQ(e->StruggleTimer(), 0.5f);
    // 24 steps of 0.02 s take 0.48 off the countdown of 0.5 and leave 0.02. The next single step
    // uses that up and reloads 0.5.
    StepFixed(24);
    EXPECT_NEAR(e->StruggleTimer(), 0.02f, 1e-4f);
    // The first clip has to be over at this point. Otherwise the same state name after the 25th
    // step could be the old struggle still playing.
    EXPECT_NE(Slime()->SkinAnimator()->CurrentState(), "SlimeStruggle") << "the first struggle clip has ended";
    StepFixed(1);
    EXPECT_FLOAT_EQ(e->StruggleTimer(), 0.5f);
    EXPECT_EQ(Slime()->SkinAnimator()->CurrentState(), "SlimeStruggle");
}

TEST_F(EdibleTest, MagnetSilencesTooBigObjects) {
    UI::MagnetButton::Set(true);
    Edible* e = MakeEdible(5, 10.0f, 0.0f, 0.9f);
    StepFixed(40);
    EXPECT_NE(Slime()->SkinAnimator()->CurrentState(), "SlimeStruggle");
    EXPECT_FLOAT_EQ(e->StruggleTimer(), 0.5f);
    EXPECT_FALSE(Slime()->IsRed());
}

TEST_F(EdibleTest, PullRunsAtSlimeLevelTimesTwoAndEatsWithinATenthOfItsLevel) {
    Slime()->SetLevel(4);
    Edible* e = MakeEdible(2, 1.0f, 0.0f, 0.9f);
    ASSERT_TRUE(StepUntilCaught(e));
    // Frames of 1/60 s: 4 x 2.0 = 8 units per second.
    float previous = DistanceToMouth(e);
    // The cap of 100 frames covers about 13 units at this speed, so an edible that is never eaten
    // ends the loop and fails the check after it.
    int frames = 0;
    while (e->gameObject()->activeSelf() && frames < 100) {
        // The distance is taken before the frame because eating is decided by where the frame
        // begins. A level 2 object that moves from 0.25 to about 0.12 survives that frame and is
        // eaten in the next.
        const float from = DistanceToMouth(e);
        Step(1);
        ++frames;
        if (!e->gameObject()->activeSelf()) {
            EXPECT_LT(from, 2 * 0.1f) << "eaten only once it began the frame within 0.2";
            break;
        }
        EXPECT_GE(from, 2 * 0.1f) << "still there although it began within 0.2";
        // One frame covers 8 / 60 = 0.133 units. That is less than the eating distance of 0.2, so
        // a surviving edible cannot overshoot the mouth, and the drop in distance equals the full
        // step.
        EXPECT_NEAR(from - DistanceToMouth(e), 8.0f / 60.0f, 1e-3f);
        previous = DistanceToMouth(e);
    }
    (void)previous;
    EXPECT_FALSE(e->gameObject()->activeSelf());
}

TEST_F(EdibleTest, ShrinkStartsOnTheFirstPullWithoutMagnetAndNearTheMouthWithIt) {
    Slime()->SetLevel(3);
    Edible* plain = MakeEdible(1, 1.0f, 0.0f, 0.9f);
    ASSERT_TRUE(StepUntilCaught(plain));
    EXPECT_TRUE(plain->IsScalingDown());
    EXPECT_EQ(Slime()->SkinAnimator()->CurrentState().rfind("Slime1_Eat", 0), 0u);

    UI::MagnetButton::Set(true);
    Scripts::Events::LevelEventBus::Publish(Scripts::Events::LevelEventType::MagnetStarted);
    Edible* far = MakeEdible(3, 1.0f, 0.0f, 2.6f);
    ASSERT_TRUE(StepUntilCaught(far, 30)) << "caught by the magnet area";
    const float d = DistanceToMouth(far);
    ASSERT_GT(d, 1.65f);
    EXPECT_FALSE(far->IsScalingDown());
    for (int i = 0; i < 120 && !far->IsScalingDown(); ++i) Step(1);
    EXPECT_TRUE(far->IsScalingDown());
    EXPECT_LT(DistanceToMouth(far), 1.65f);
}

TEST_F(EdibleTest, StackedObjectFallsFreeOnlyWhenPushedHard) {
    // Both objects stand at z 10, far from the slime, and 20 units apart, so the velocities set
    // below are the one thing that tells them apart.
    Edible* gentle = MakeEdible(9, 1.0f, 10.0f, 10.0f);
    Edible* hard = MakeEdible(9, 1.0f, -10.0f, 10.0f);
    gentle->Stack();
    hard->Stack();
    EXPECT_EQ(gentle->Rb()->Constraints(), 122);
    StepFixed(2);
    gentle->Rb()->SetVelocity({0, 0.5f, 0});  // 0.25 squared
    hard->Rb()->SetVelocity({0, 3.0f, 0});    // knocked upwards, 9 squared
    Step(1);
    EXPECT_EQ(gentle->Rb()->Constraints(), 122);
    EXPECT_TRUE(gentle->IsStacked());
    EXPECT_EQ(hard->Rb()->Constraints(), 0);
    EXPECT_FALSE(hard->IsStacked());
}

TEST_F(EdibleTest, PyramidKeepsHeavyDampingUntilTwoSecondsAndASpin) {
    Edible* e = MakeEdible(9, 1.0f, 10.0f, 10.0f);
    e->Pyramid();
    EXPECT_FLOAT_EQ(e->Rb()->Drag(), 20.0f);
    // Half a second passes before the spin. The next 20 frames bring the total to about 0.83 s,
    // and the 100 after that to 2.5 s, past the 2-second call.
    Step(30);
    e->Rb()->SetAngularVelocity({0, 2.0f, 0});
    Step(20);
    EXPECT_FLOAT_EQ(e->Rb()->Drag(), 20.0f) << "before the 2-second call";
    Step(100);
    ASSERT_TRUE(e->IsPyramidItem());
    e->Rb()->SetAngularVelocity({0, 0.1f, 0});  // |w|^2 0.01: too slow, left alone
    Step(12);
    EXPECT_FLOAT_EQ(e->Rb()->Drag(), 20.0f);
    for (int i = 0; i < 11; ++i) {  // kept spinning well above |w|^2 0.5: the lowest damping
        // The spin is set again before each frame because the heavy damping would otherwise slow
        // it, and the drag reached depends on how fast the object still turns.
        e->Rb()->SetAngularVelocity({0, 3.0f, 0});
        Step(1);
    }
    EXPECT_FLOAT_EQ(e->Rb()->Drag(), 2.0f);
    EXPECT_FLOAT_EQ(e->Rb()->AngularDrag(), 2.0f);
}

TEST_F(EdibleTest, OutlineKeepsTheFirstWidthUntilRemoved) {
    Edible* e = MakeEdible(9, 1.0f, 20.0f, 20.0f);
    Engine::Renderer* r = e->GetComponent<Engine::Renderer>();
    e->SetOutlineWidth(8.0f);
    e->SetOutlineWidth(3.0f);
    // The second width is ignored while an outline is set. RemoveOutline writes 0 and also lets
    // the next width in, so 3 is accepted afterwards. MakeEdible gives every edible a new
    // material, so no other object is affected.
    EXPECT_FLOAT_EQ(r->SharedMaterial()->GetFloat("_OutlineWidth"), 8.0f);
    e->RemoveOutline();
    EXPECT_FLOAT_EQ(r->SharedMaterial()->GetFloat("_OutlineWidth"), 0.0f);
    e->SetOutlineWidth(3.0f);
    EXPECT_FLOAT_EQ(r->SharedMaterial()->GetFloat("_OutlineWidth"), 3.0f);
}

TEST_F(EdibleTest, ContactsWithoutThePlayerTagAreIgnored) {
    // Level 5 against level 1 rules out size as the reason for not being caught, which leaves the
    // kind of contact.
    Slime()->SetLevel(5);
    // Inside the outline sphere but away from the mouth.
    Edible* e = MakeEdible(1, 1.0f, 2.5f, 0.0f);
    StepFixed(10);
    EXPECT_FALSE(e->IsMovingToPlayer());
}

TEST_F(EdibleTest, MovingObjectStopsHoppingAndLeavesItsHolderWhenCaught) {
    Engine::GameObject* holder = Make("Holder");
    holder->transform()->SetPosition({0, 0, 0.9f});
    Edible* e = MakeEdible(1, 1.0f, 0.0f, 0.9f);
    // The edible keeps its world position when it joins the holder. Being caught must undo this
    // link, or movement of the holder would carry the edible off its way to the mouth.
    e->transform()->SetParent(holder->transform(), true);
    e->SetMoving(true);
    auto* jump = e->gameObject()->AddComponent<Generation::InfiniteJump>();
    ASSERT_TRUE(StepUntilCaught(e));
    EXPECT_FALSE(jump->enabled());
    EXPECT_EQ(e->transform()->Parent(), nullptr);
}

// A hopping item on a still plate and a train car are swallowed: what moved them stops when
// they are caught (left running, it put them back on their path every frame).
TEST_F(EdibleTest, HoppingItemsAndTrainCarsReachTheMouth) {
    // Both rounds share one scene and one slime. The first item is switched off once swallowed, so
    // the second can start from the same spot.
    for (bool train : {false, true}) {
        SCOPED_TRACE(train ? "train car" : "hopping item");
        Edible* e = MakeEdible(1, 1.0f, 0.0f, 0.9f);
        Engine::Behaviour* mover = nullptr;
        if (train) {
            auto* spline = Make("Track")->AddComponent<Engine::Spline>();
            // The corners form a rectangle of 5 by 3.1 units whose front side passes the slime at
            // z 0.9. The 240 frames allowed below are 4.8 s, or 7.2 units at speed 1.5, more than
            // that whole side.
            spline->SetPoints({{-2, 0.5f, 0.9f}, {3, 0.5f, 0.9f}, {3, 0.5f, 4}, {-2, 0.5f, 4}}, true);
            auto* follower = e->gameObject()->AddComponent<Engine::SplineFollower>();
            follower->spline = spline;
            follower->followSpeed = 1.5f;
            follower->wrapMode = Engine::SplineWrapMode::Loop;
            mover = follower;
        } else {
            mover = e->gameObject()->AddComponent<Generation::InfiniteJump>();
        }
        ASSERT_TRUE(StepUntilCaught(e, 240));
        EXPECT_FALSE(mover->enabled());
        Step(120);
        EXPECT_FALSE(e->gameObject()->activeSelf()) << "never swallowed";
    }
}

// Food first touched while too big is caught as soon as the slime can eat it, without having to
// leave the catcher and come back: an item beside the mouth and a flat one under the slime.
TEST_F(EdibleTest, ObjectTouchedWhileTooBigIsEatenOnceTheSlimeGrows) {
    Edible* beside = MakeEdible(2, 1.0f, 0.0f, 0.9f, 0.5f);
    Edible* under = MakeEdible(2, 1.0f, 0.0f, 0.05f, 0.04f);  // a flat item the slime sits on
    StepFixed(30);
    ASSERT_FALSE(beside->IsMovingToPlayer());
    ASSERT_FALSE(under->IsMovingToPlayer());
    ASSERT_EQ(Slime()->SkinAnimator()->CurrentState(), "SlimeStruggle") << "touching while too big";
    Slime()->AddExperience(50.0f);  // level 2, both still touching
    ASSERT_EQ(Slime()->Level(), 2);
    Step(60);
    EXPECT_FALSE(beside->gameObject()->activeSelf()) << "beside the mouth: not eaten within a second of the level-up";
    EXPECT_FALSE(under->gameObject()->activeSelf()) << "under the slime: not eaten within a second of the level-up";
}

// A caught item that stayed on its spinning tray was carried on by the turn: on a wide tray
// (4.9 units/s at the rim against a level-2 pull of 4) it settled where the two cancel and
// never reached the mouth.
TEST_F(EdibleTest, ItemsOnASpinningTrayReachTheMouth) {
    Slime()->SetLevel(2);
    Engine::GameObject* tray = Make("Tray");
    tray->transform()->SetPosition({0, 0, 4.7f});
    tray->AddComponent<Generation::SelfRotation>()->Speed = 70.0f;
    std::vector<Edible*> items;
    for (int i = 0; i < 6; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 6.0f;
        Edible* e = MakeEdible(1, 1.0f, 4.0f * std::cos(a), 4.7f + 4.0f * std::sin(a), 0.4f);
        e->transform()->SetParent(tray->transform(), true);
        e->SetMoving(true);
        items.push_back(e);
    }
    Step(600);  // 10 s: the tray brings every item past the slime
    int caught = 0, uneaten = 0;
    for (Edible* e : items) {
        caught += e->IsMovingToPlayer();
        uneaten += e->IsMovingToPlayer() && e->gameObject()->activeSelf();
    }
    EXPECT_GT(caught, 0);
    EXPECT_EQ(uneaten, 0) << "caught items left circling on the tray";
}

// A level-1 slime runs faster (5 units/s) than its pull (2 units/s): an item caught at the
// front must still reach the mouth while the slime turns and runs the other way.
TEST_F(EdibleTest, CatchReachesTheMouthOfASlimeRunningAway) {
    Edible* e = MakeEdible(1, 1.0f, 0.0f, 0.9f);
    ASSERT_TRUE(StepUntilCaught(e));
    Steer(0.0f, -1.0f);
    Step(60);
    EXPECT_GT(Slime()->Body()->Velocity().z, -6.0f);
    EXPECT_LT(Slime()->Body()->Velocity().z, -3.0f) << "the slime runs away from its catch";
    EXPECT_FALSE(e->gameObject()->activeSelf()) << "trailing behind the slime";
}

TEST_F(EdibleTest, NothingIsCaughtOnceTheLevelIsOver) {
    LevelLink::SetLevelFinished(true);
    Edible* e = MakeEdible(1, 1.0f, 0.0f, 0.9f);
    StepFixed(10);
    EXPECT_FALSE(e->IsMovingToPlayer());
}
