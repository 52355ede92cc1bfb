// Bodies: drag, frozen axes, stacks held by constraints, sleeping and waking, kinematic pushes,
// teleports, scale, and the world following scene unloads.
#include <cmath>

#include "PhysicsFixture.h"
#include "engine/core/SceneManager.h"

using namespace Engine;
using namespace Slurp::Test;

namespace {
float Speed(Rigidbody* rb) { return glm::length(rb->Velocity()); }
// Keeps the order in which the colliders came, so comparing the result with a list checks order as
// well as content.
std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject()->Name());
    return out;
}
}  // namespace

TEST_F(PhysicsTest, DragSlowsBodiesInOrderAndTwentyStopsWithinAFractionOfASecond) {
    const float drags[] = {20, 5, 2, 0};
    std::vector<Rigidbody*> bodies;
    for (int i = 0; i < 4; ++i) {
        // The boxes stand 5 units apart along z and never touch, and with gravity off only drag
        // can change their speed.
        auto* g = Box("B" + std::to_string(i), {0, 10, 5.0f * i});
        auto* rb = Body(g);
        rb->SetUseGravity(false);
        rb->SetDrag(drags[i]);
        rb->SetVelocity({4, 0, 0});
        bodies.push_back(rb);
    }
    Steps(1);
    // One step keeps 1 / (1 + drag * dt) of the speed.
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(Speed(bodies[i]), 4.0f / (1 + drags[i] * Dt), 1e-3f) << drags[i];
    // Over 15 steps drag 20 divides the speed by 1.4 each time, 4 / 1.4^15 = about 0.026, under
    // the 0.04 limit. Drag 5 divides by 1.1 and leaves about 0.96, over the 0.4 limit.
    Steps(14);  // 0.3 s in all
    EXPECT_LT(Speed(bodies[0]), 0.01f * 4);
    EXPECT_LT(Speed(bodies[0]), Speed(bodies[1]));
    EXPECT_LT(Speed(bodies[1]), Speed(bodies[2]));
    EXPECT_LT(Speed(bodies[2]), Speed(bodies[3]));
    EXPECT_GT(Speed(bodies[1]), 0.1f * 4);  // 5 is noticeably slower to stop
    EXPECT_NEAR(Speed(bodies[3]), 4.0f, 1e-3f);
}

TEST_F(PhysicsTest, FrozenAxesHoldUnderCollisionsAndWrittenVelocities) {
    struct Case {
        int flags;
        Vector3 frozenPos;  // 1 = frozen
        bool rotationFrozen;
    };
    // Each row pairs the flags with the behaviour they must give. By its row, 122 holds x, z and
    // the rotation but leaves y free.
    const Case table[] = {
        {RigidbodyConstraints::FreezePositionX, {1, 0, 0}, false},
        {RigidbodyConstraints::FreezePositionZ | RigidbodyConstraints::FreezeRotation, {0, 0, 1}, true},
        {122, {1, 0, 1}, true},
        {RigidbodyConstraints::FreezeAll, {1, 1, 1}, true},
    };
    Floor();
    for (const Case& c : table) {
        SCOPED_TRACE(c.flags);
        auto* target = Box("Target", {0, 0.5f, 0});
        Body(target)->SetConstraints(c.flags);
        Quaternion rot0 = target->transform()->Rotation();
        Vector3 p0 = target->transform()->Position();
        // Written velocity: frozen axes stay zero.
        Body(target)->SetVelocity({3, 3, 3});
        Vector3 v = Body(target)->Velocity();
        // Comparing the two booleans tests both directions: a frozen axis must read exactly zero
        // and a free axis must not. No step has run since the write, so SetVelocity itself has to
        // drop the frozen parts.
        for (int a = 0; a < 3; ++a) EXPECT_EQ(v[a] == 0.0f, c.frozenPos[a] == 1.0f) << "axis " << a;
        // Clears the written speed, so that only the ram can move the target from here on.
        Body(target)->SetVelocity({0, 0, 0});
        // A heavy ball rams it off-centre along x and z.
        auto* ram = Sphere("Ram", {-2.0f, 0.6f, -2.3f}, 0.5f, true, false);
        Body(ram)->SetMass(20);
        Body(ram)->SetUseGravity(false);
        for (int i = 0; i < 40; ++i) {
            // The velocity is written again before each step, so hitting the target cannot slow
            // the ram for good. Unhindered it would cover 40 * 0.02 * 5 = 4 units along both x and
            // z, right across the target's place.
            Body(ram)->SetVelocity({5, 0, 5});
            Steps(1);
        }
        Vector3 p = target->transform()->Position();
        for (int a = 0; a < 3; ++a) {
            if (c.frozenPos[a] == 1.0f) {
                EXPECT_NEAR(p[a], p0[a], 1e-4f) << "axis " << a;
            }
        }
        // It was hit: a free horizontal axis moved.
        if (c.frozenPos.x + c.frozenPos.z < 2) {
            EXPECT_GT(std::abs(p.x - p0.x) + std::abs(p.z - p0.z), 0.2f);
        }
        if (c.rotationFrozen) {
            EXPECT_LT(Quat::Angle(rot0, target->transform()->Rotation()), 0.01f);
        }
        // Both objects go at once, because the next row builds its own pair in the same places and
        // must not collide with these.
        Object::DestroyImmediate(target);
        Object::DestroyImmediate(ram);
    }
}

// A leaning column of five boxes, each 0.35 further along x than the one below.
class Column : public PhysicsTest {
protected:
    // Ordered from bottom to top: boxes[i] starts with its centre at height i + 0.5.
    std::vector<GameObject*> boxes;
    void SetUp() override {
        Floor();
        for (int i = 0; i < 5; ++i) {
            // The lean is too great to stand unaided: the four upper centres average x = (0.35 +
            // 0.7 + 1.05 + 1.4) / 4 = 0.875, beyond the bottom box's edge at 0.5.
            auto* b = Box("C" + std::to_string(i), {0.35f * i, 0.5f + i, 0});
            // Holds x, z and the rotation, so a box can neither slide nor tip, yet still drops
            // when its support goes.
            Body(b)->SetConstraints(122);
            boxes.push_back(b);
        }
    }
    Vector3 Top() const { return boxes.back()->transform()->Position(); }
};

TEST_F(Column, StandsWithStackConstraintsAndCollapsesWithout) {
    Vector3 top0 = Top();
    Steps(100);
    EXPECT_NEAR(glm::length(Top() - top0), 0.0f, 1e-3f);
    for (auto* b : boxes) EXPECT_TRUE(Body(b)->IsSleeping()) << b->Name();
    EXPECT_EQ(World().GetStats().awakeBodies, 0);
    // All five bodies are asleep here, so the fall checked below also proves that changing the
    // constraints does not leave them sleeping.
    for (auto* b : boxes) Body(b)->SetConstraints(RigidbodyConstraints::None);
    Steps(150);
    EXPECT_LT(Top().y, top0.y - 1.5f) << "the column did not fall";
}

TEST_F(Column, EatingTheBottomBoxLetsTheRestFall) {
    Steps(10);
    ASSERT_TRUE(Body(boxes[1])->IsSleeping());
    float y1 = boxes[1]->transform()->Position().y;
    // Only the collider goes, which takes away the support while the object and its body live on.
    // The box above is asleep and has to notice the loss by itself.
    boxes[0]->GetComponent<BoxCollider>()->SetEnabled(false);  // caught: the collider goes off
    // Without a collider nothing would stop this body from dropping through the floor, so it is
    // frozen in place.
    Body(boxes[0])->SetConstraints(RigidbodyConstraints::FreezeAll);
    Steps(50);
    // The whole column comes down by one box height: boxes[1] from about 1.5 to 0.5, and the top
    // one from 4.5 to 3.5.
    EXPECT_NEAR(boxes[1]->transform()->Position().y, y1 - 1.0f, 0.05f);
    EXPECT_NEAR(Top().y, 3.5f, 0.05f);
}

TEST_F(PhysicsTest, DroppedBoxSettlesSleepsAndWakesWhenPushed) {
    Floor();
    auto* box = Box("Box", {0, 3, 0});
    EXPECT_FALSE(Body(box)->IsSleeping());  // in the air: it falls
    // The drop of 2.5 units takes roughly 0.7 s of these 3 s. The rest is time to settle and fall
    // asleep.
    Steps(150);
    EXPECT_NEAR(box->transform()->Position().y, 0.5f, 0.02f);
    EXPECT_TRUE(Body(box)->IsSleeping());
    EXPECT_EQ(World().GetStats().sleepingBodies, 1);
    // A kinematic paddle slides into it: the box wakes and is pushed along.
    auto* paddle = Box("Paddle", {-2, 0.5f, 0}, {0.5f, 1, 2});
    Body(paddle)->SetIsKinematic(true);
    for (int i = 0; i < 50; ++i) {
        // The paddle goes 50 * 0.04 = 2 units, from x = -2 to 0, which puts its front face at
        // 0.25. A unit box pushed ahead of it must then have its centre near 0.75 or further.
        Body(paddle)->MovePosition(paddle->transform()->Position() + Vector3(0.04f, 0, 0));
        Steps(1);
    }
    EXPECT_GT(box->transform()->Position().x, 0.5f);
    // Compares the paddle's front face with the box's near face. Using 0.45 instead of the half
    // size 0.5 allows 0.05 of overlap.
    EXPECT_LT(paddle->transform()->Position().x + 0.25f, box->transform()->Position().x - 0.45f);
}

TEST_F(PhysicsTest, SleepingBodyMovedByCodeOrPushedByVelocityWakes) {
    Floor();
    auto* a = Box("A", {0, 0.5f, 0});
    auto* b = Box("B", {3, 0.5f, 0});
    // A box placed exactly at rest on the floor is expected to sleep after a single step, unlike
    // one that is dropped.
    Steps(1);
    ASSERT_TRUE(Body(a)->IsSleeping());
    ASSERT_TRUE(Body(b)->IsSleeping());
    a->transform()->SetPosition({0, 4, 0});  // teleported into the air: it falls back
    Body(b)->SetVelocity({0, 5, 0});
    // Checked before any step: writing a velocity has to wake the body at once.
    EXPECT_FALSE(Body(b)->IsSleeping());
    Steps(10);
    // Ten steps are 0.2 s, in which a free fall covers only about 0.2 units. The limit therefore
    // leaves no room for a late wake-up.
    EXPECT_LT(a->transform()->Position().y, 3.8f);
    EXPECT_GT(b->transform()->Position().y, 1.0f);
    Steps(200);
    EXPECT_NEAR(a->transform()->Position().y, 0.5f, 0.02f);
    EXPECT_TRUE(Body(a)->IsSleeping());
}

// Code that moves a body every frame (a spinning group above it, a hop) carries it: no fall speed
// builds up while it is held, it is let go at the speed it was carried at, and it comes to rest
// and sleeps like any other body.
TEST_F(PhysicsTest, BodyMovedByCodeEveryFrameKeepsItsSpeedAndSleepsOnceLetGo) {
    Floor();
    auto* plate = Make("Plate");
    auto* rider = Box("Rider", {2, 0.5f, 0});
    rider->transform()->SetParent(plate->transform());
    auto* hop = Box("Hop", {-4, 2, 0});
    auto* still = Box("Still", {0, 0.5f, 6});
    // The height swings between 1.5 and 2.5. Its steepest slope is 0.5 * 6 = 3 units a second,
    // which is where the 3.1 limit on the hop's speed comes from.
    auto hopY = [](int frame) { return 2.0f + 0.5f * std::sin(static_cast<float>(frame) * Dt * 6.0f); };
    const float riderSpeed = glm::radians(90.0f) * 2.0f;  // 90 degrees a second, 2 units out
    for (int i = 0; i < 100; ++i) {
        plate->transform()->Rotate({0, 90.0f * Dt, 0});
        hop->transform()->SetPosition({-4, hopY(i), 0});
        Steps(1);
    }
    EXPECT_TRUE(Body(rider)->IsCarried());
    EXPECT_TRUE(Body(hop)->IsCarried());
    EXPECT_FALSE(Body(still)->IsCarried());
    EXPECT_NEAR(Speed(Body(rider)), riderSpeed, 0.1f);
    // Two seconds of gathered gravity would add nearly 20 units a second, so a leak of fall speed
    // would show clearly.
    EXPECT_LT(Speed(Body(hop)), 3.1f) << "the hop's own speed, no fall speed";
    EXPECT_NEAR(hop->transform()->Position().y, hopY(99), 1e-4f);
    EXPECT_NEAR(glm::length(rider->transform()->Position() - Vector3(0, 0.5f, 0)), 2.0f, 0.01f) << "stays on the plate";
    EXPECT_TRUE(Body(still)->IsSleeping());
    for (int i = 100; i < 120; ++i) {  // frames of two steps: held all the same
        plate->transform()->Rotate({0, 90.0f * 2 * Dt, 0});
        hop->transform()->SetPosition({-4, hopY(i), 0});
        // One frame of 0.04 s holds two physics steps, but the code moves the objects just once.
        // The step without a new move must not count as letting go. The plate turns twice as far
        // per frame to keep its 90 degrees a second.
        Step(1, 2 * Dt);
    }
    EXPECT_TRUE(Body(rider)->IsCarried());
    EXPECT_TRUE(Body(hop)->IsCarried());

    // Nothing writes the transforms in this frame, and that alone ends the carrying. The rider
    // must keep its speed rather than start from zero.
    Steps(1);  // let go
    EXPECT_FALSE(Body(rider)->IsCarried());
    EXPECT_NEAR(Speed(Body(rider)), riderSpeed, 0.3f);
    EXPECT_LT(Speed(Body(hop)), 3.5f);
    // Both hold -1 until the event is seen, then the index of the first step where it was true for
    // both bodies together.
    int restAt = -1, sleepAt = -1;
    // Stops as soon as both sleep, or after 400 steps (8 s), in which case sleepAt stays -1 and
    // the assertion below fails instead of the test hanging.
    for (int i = 0; i < 400 && sleepAt < 0; ++i) {
        Steps(1);
        bool resting = Speed(Body(rider)) < 0.1f && Speed(Body(hop)) < 0.1f;
        if (restAt < 0 && resting) restAt = i;
        if (Body(rider)->IsSleeping() && Body(hop)->IsSleeping()) sleepAt = i;
    }
    ASSERT_GE(restAt, 0);
    ASSERT_GE(sleepAt, 0);
    // Sleep may come at most 2 s, or 100 steps, after both bodies first slowed below 0.1.
    EXPECT_LE(static_cast<float>(sleepAt - restAt) * Dt, 2.0f);
    EXPECT_NEAR(hop->transform()->Position().y, 0.5f, 0.02f);
    EXPECT_EQ(World().GetStats().carriedBodies, 0);
}

TEST_F(PhysicsTest, SleepAndWakeUpByCall) {
    auto* g = Box("G", {0, 5, 0});
    // The body hangs in mid-air with nothing under it, so its unchanged height shows that a
    // sleeping body gets no gravity.
    Body(g)->Sleep();
    Steps(20);
    EXPECT_TRUE(Body(g)->IsSleeping());
    EXPECT_FLOAT_EQ(g->transform()->Position().y, 5.0f);
    Body(g)->WakeUp();
    // In 0.6 s a free fall covers about 1.8 units, well past the 1 unit asked for.
    Steps(30);
    EXPECT_LT(g->transform()->Position().y, 4.0f);
}

TEST_F(PhysicsTest, ScaledBoxRestsOnItsScaledSizeAndRescalesWhileRunning) {
    Floor();
    auto* box = Box("Box", {0, 3, 0});
    // The collider keeps its size of 1 and the transform doubles it, so the half height is 1 and
    // the centre comes to rest at y = 1.
    box->transform()->SetLocalScale(Vector3(2.0f));
    Steps(120);
    EXPECT_NEAR(box->transform()->Position().y, 1.0f, 0.03f);
    EXPECT_NEAR(box->GetComponent<BoxCollider>()->Bounds().extents.x, 1.0f, 1e-4f);
    // The box has been resting on the floor. Shrinking lifts its underside to 0.75, so it must
    // fall again until the centre is at 0.25, without a call to WakeUp.
    box->transform()->SetLocalScale(Vector3(0.5f));  // shrinks: falls onto the floor again
    Steps(120);
    EXPECT_NEAR(box->transform()->Position().y, 0.25f, 0.03f);
}

TEST_F(PhysicsTest, ChildCollidersJoinTheBodyAndMoveWithIt) {
    Floor();
    auto* root = Make("Dumbbell");
    root->transform()->SetPosition({0, 3, 0});
    // The root has no collider of its own. The spheres added to its children below have to find
    // this body through their parent.
    root->AddComponent<Rigidbody>();
    for (float x : {-1.0f, 1.0f}) {
        auto* end = Make("End", root->transform());
        end->transform()->SetLocalPosition({x, 0, 0});
        end->AddComponent<SphereCollider>()->SetRadius(0.5f);
    }
    // Checked before any step: a collider is attached to the body as soon as it is added.
    EXPECT_EQ(root->transform()->GetChild(0)->gameObject()->GetComponent<SphereCollider>()->AttachedRigidbody(), Body(root));
    Steps(150);
    EXPECT_NEAR(root->transform()->Position().y, 0.5f, 0.03f);  // rests on both spheres
    EXPECT_NEAR(root->transform()->GetChild(1)->Position().x, 1.0f, 0.05f);
}

TEST_F(PhysicsTest, KinematicAndGravityFreeBodiesStayWhereCodePutsThem) {
    auto* k = Box("K", {0, 5, 0});
    Body(k)->SetIsKinematic(true);
    auto* f = Box("F", {3, 5, 0});
    Body(f)->SetUseGravity(false);
    Steps(30);
    EXPECT_FLOAT_EQ(k->transform()->Position().y, 5.0f);
    EXPECT_FLOAT_EQ(f->transform()->Position().y, 5.0f);
    // Without gravity, K must stay put when it stops being kinematic, which also shows that it
    // stored no fall speed during the 30 steps before.
    Physics::SetGravity({0, 0, 0});
    Body(k)->SetIsKinematic(false);
    Steps(10);
    EXPECT_FLOAT_EQ(k->transform()->Position().y, 5.0f);
    // Gravity returns while K hangs motionless, and it has to take effect without a call to
    // WakeUp.
    Physics::SetGravity({0, -9.81f, 0});
    Steps(10);
    EXPECT_LT(k->transform()->Position().y, 4.9f);
}

TEST_F(PhysicsTest, BadValuesAreRefusedWithAnError) {
    auto* g = Box("Crate", {0, 0, 0});
    Body(g)->SetMass(-1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Rigidbody on 'Crate': mass must be above 0, got -1.000000"));
    // A refused value leaves the old one in place, here the starting mass of 1.
    EXPECT_EQ(Body(g)->Mass(), 1.0f);
    Body(g)->SetConstraints(1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Rigidbody on 'Crate': unknown constraint bits in 1"));
    EXPECT_EQ(Body(g)->Constraints(), 0);
    Physics::IgnoreLayerCollision(3, 40);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Physics.IgnoreLayerCollision: layers must be 0..31, got 3 and 40"));
}

TEST_F(PhysicsTest, UnloadingASceneRemovesItsBodies) {
    Rt().Scenes().RegisterBuildScene(1, "Level", [](Scene& s) {
        auto* floor = GameObject::Create("Floor", &s);
        floor->AddComponent<BoxCollider>()->SetSize({20, 1, 20});
        for (int i = 0; i < 10; ++i) {
            auto* b = GameObject::Create("Item", &s);
            // The alternating heights leave some items still falling after five steps, so the
            // counts below add awake and sleeping bodies instead of relying on one of them.
            b->transform()->SetPosition({i * 1.5f, i % 2 ? 3.0f : 1.0f, 0});
            b->AddComponent<Rigidbody>();
            b->AddComponent<BoxCollider>();
        }
    });
    Rt().Scenes().LoadScene(1);
    Steps(5);
    auto s = World().GetStats();
    EXPECT_EQ(s.awakeBodies + s.sleepingBodies, 10);
    EXPECT_EQ(s.staticColliders, 1);
    auto op = Rt().Scenes().UnloadSceneAsync(1);
    // Unloading is asynchronous, so frames run until the operation reports that it is done. The
    // counts mean nothing before that.
    Rt().StepUntil([&] { return op->IsDone(); }, 20, Dt);
    // Fetched again, because s is a copy taken before the unload.
    s = World().GetStats();
    EXPECT_EQ(s.awakeBodies + s.sleepingBodies + s.kinematicBodies + s.staticColliders + s.triggers, 0);
    EXPECT_EQ(s.boundsPairs + s.contacts, 0);
    EXPECT_EQ(World().Audit(), std::vector<std::string>{});
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 100).empty());
}

TEST_F(PhysicsTest, BodyAddedOrRemovedLaterTakesOrLeavesTheColliders) {
    Floor();
    auto* crate = Box("Crate", {0, 3, 0}, Vector3(1.0f), false);  // static: hangs in the air
    Steps(20);
    EXPECT_FLOAT_EQ(crate->transform()->Position().y, 3.0f);
    EXPECT_EQ(World().GetStats().staticColliders, 2);
    // The collider was there before the body, so adding the body has to take it over from the
    // static ones.
    auto* rb = crate->AddComponent<Rigidbody>();
    EXPECT_EQ(crate->GetComponent<BoxCollider>()->AttachedRigidbody(), rb);
    Steps(100);
    EXPECT_NEAR(crate->transform()->Position().y, 0.5f, 0.02f);  // fell and rests on its box
    EXPECT_EQ(World().GetStats().staticColliders, 1);
    // Destroys only the component. The crate and its collider stay behind.
    Object::DestroyImmediate(rb);
    EXPECT_EQ(World().GetStats().staticColliders, 2);  // the collider stays, static again
    // The sphere reaches down to y = 0.4, clear of the floor's top at 0, so the crate is the only
    // possible hit.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0.5f, 0}, 0.1f)), (std::vector<std::string>{"Crate"}));
}

TEST_F(PhysicsTest, InstantiatedBodyTreeWakesAsOne) {
    Floor();
    auto* proto = GameObject::Create("Cart", Rt().Scenes().TemplateScene());
    proto->AddComponent<Rigidbody>()->SetMass(2);
    proto->AddComponent<BoxCollider>()->SetSize({2, 0.5f, 1});
    auto* wheel = GameObject::Create("Wheel", Rt().Scenes().TemplateScene());
    wheel->transform()->SetParent(proto->transform(), false);
    wheel->transform()->SetLocalPosition({0, -0.5f, 0});
    wheel->AddComponent<SphereCollider>()->SetRadius(0.25f);
    auto* cart = Instantiate(proto, Vector3(0, 4, 0), Quat::Identity());
    // The one static collider is the floor. Neither the clone's two colliders nor those of the
    // template may be counted.
    EXPECT_EQ(World().GetStats().staticColliders, 1);  // both colliders joined the body
    Steps(150);
    // The wheel's centre is 0.5 below the root and its radius is 0.25, so the root rests at 0.75.
    // The box's underside is only 0.25 below the root and stays clear of the floor.
    EXPECT_NEAR(cart->transform()->Position().y, 0.75f, 0.05f);  // resting on the wheel sphere
    EXPECT_FLOAT_EQ(proto->transform()->Position().y, 0.0f);     // the template never runs
}

TEST_F(PhysicsTest, StaticMovedByCodeIntoASleeperWakesItAndRemovedSupportDropsOnlyWhatLayOnIt) {
    Floor();
    auto* box = Box("Box", {0, 0.5f, 0});
    auto* beside = Box("Beside", {-1.0f, 0.5f, 0});  // touching Box's side
    auto* onTop = Box("OnTop", {0, 1.5f, 0});
    auto* wall = Box("Wall", {5, 0.5f, 0}, {1, 1, 3}, false);
    Steps(2);
    for (auto* g : {box, beside, onTop}) ASSERT_TRUE(Body(g)->IsSleeping()) << g->Name();
    // The wall's left face lands at 0.9 - 0.5 = 0.4, which is 0.1 inside Box, whose right face is
    // at 0.5. Only a transform is written, so the sleeper has to be woken by the static's move.
    wall->transform()->SetPosition({0.9f, 0.5f, 0});  // into Box (and OnTop's column)
    Steps(1);
    EXPECT_FALSE(Body(box)->IsSleeping());
    Steps(30);
    EXPECT_LT(box->transform()->Position().x, -0.05f);  // pushed out of the wall
    Object::DestroyImmediate(wall);
    Steps(100);
    for (auto* g : {box, beside, onTop}) EXPECT_TRUE(Body(g)->IsSleeping()) << g->Name();
    // Read only after all three sleep again, so that wake-ups caused by the wall are not counted
    // below.
    uint64_t wakes = World().GetStats().wakeUps;
    float yTop = onTop->transform()->Position().y;
    // OnTop loses its support. Beside only touched Box's side and stands on the floor, so it has
    // no reason to wake.
    Object::DestroyImmediate(box);
    Steps(1);
    EXPECT_EQ(World().GetStats().wakeUps, wakes + 1);  // OnTop, not Beside
    EXPECT_TRUE(Body(beside)->IsSleeping());
    Steps(60);
    EXPECT_LT(onTop->transform()->Position().y, yTop - 0.5f);
}
