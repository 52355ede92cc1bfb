// Trigger callbacks on both sides of a pair: entering, staying, leaving, and contacts ended by
// disabling, deactivating or destroying one side.
#include "PhysicsFixture.h"

using namespace Engine;
using namespace Slurp::Test;
using Lines = std::vector<std::string>;

namespace {

// A kinematic "mover" sphere body slides along x through a static trigger box at the origin.
class TriggerSequence : public PhysicsTest {
public:
    GameObject* zone = nullptr;
    GameObject* mover = nullptr;
    void SetUp() override {
        zone = Box("Zone", {0, 0, 0}, Vector3(2.0f), false);
        zone->GetComponent<BoxCollider>()->SetTrigger(true);
        mover = Sphere("Mover", {-3, 0, 0}, 0.5f, true, false);
        Body(mover)->SetIsKinematic(true);
        Record(zone, "zone")->logStay = false;
        Record(mover, "mover")->logStay = false;
    }
    void MoveTo(float x) {
        mover->transform()->SetPosition({x, 0, 0});
        Steps(1);
    }
};

}  // namespace

TEST_F(TriggerSequence, EnterStayExitReachBothObjects) {
    MoveTo(-2.0f);
    EXPECT_TRUE(journal.lines.empty());
    MoveTo(-1.2f);  // sphere reaches x = -0.7: inside the box (x >= -1)
    EXPECT_EQ(journal.lines, (Lines{"zone.Enter(Mover)", "mover.Enter(Zone)"}));
    journal.Clear();
    zone->GetComponent<TriggerRecorder>()->logStay = true;
    Steps(3);  // resting inside: a stay per step, no second enter
    EXPECT_EQ(journal.lines, (Lines{"zone.Stay(Mover)", "zone.Stay(Mover)", "zone.Stay(Mover)"}));
    journal.Clear();
    zone->GetComponent<TriggerRecorder>()->logStay = false;
    MoveTo(3.0f);
    EXPECT_EQ(journal.lines, (Lines{"zone.Exit(Mover)", "mover.Exit(Zone)"}));
    journal.Clear();
    Steps(2);
    EXPECT_TRUE(journal.lines.empty());
}

TEST_F(TriggerSequence, DisablingOrDeactivatingEndsContactWithExitToActiveSide) {
    struct Case {
        const char* name;
        std::function<void(TriggerSequence&)> end;
        std::function<void(TriggerSequence&)> restore;
        Lines exits;
    };
    std::vector<Case> table = {
        {"mover collider disabled",
         [](TriggerSequence& t) { t.mover->GetComponent<SphereCollider>()->SetEnabled(false); },
         [](TriggerSequence& t) { t.mover->GetComponent<SphereCollider>()->SetEnabled(true); },
         {"zone.Exit(Mover)", "mover.Exit(Zone)"}},
        {"zone collider disabled",
         [](TriggerSequence& t) { t.zone->GetComponent<BoxCollider>()->SetEnabled(false); },
         [](TriggerSequence& t) { t.zone->GetComponent<BoxCollider>()->SetEnabled(true); },
         {"zone.Exit(Mover)", "mover.Exit(Zone)"}},
        {"mover object deactivated",
         [](TriggerSequence& t) { t.mover->SetActive(false); },
         [](TriggerSequence& t) { t.mover->SetActive(true); },
         {"zone.Exit(Mover)"}},
        {"zone object deactivated",
         [](TriggerSequence& t) { t.zone->SetActive(false); },
         [](TriggerSequence& t) { t.zone->SetActive(true); },
         {"mover.Exit(Zone)"}},
    };
    for (auto& c : table) {
        SCOPED_TRACE(c.name);
        MoveTo(0.0f);
        journal.Clear();
        c.end(*this);
        Steps(1);
        EXPECT_EQ(journal.lines, c.exits);
        journal.Clear();
        Steps(2);
        EXPECT_TRUE(journal.lines.empty());
        c.restore(*this);
        Steps(1);  // back on while overlapping: a fresh enter on both sides
        EXPECT_EQ(journal.lines, (Lines{"zone.Enter(Mover)", "mover.Enter(Zone)"}));
        MoveTo(-3.0f);
        journal.Clear();
    }
}

TEST_F(TriggerSequence, DisabledAndReenabledBeforeTheStepKeepsTheContact) {
    MoveTo(0.0f);
    journal.Clear();
    auto* col = mover->GetComponent<SphereCollider>();
    col->SetEnabled(false);
    col->SetEnabled(true);
    Steps(1);
    EXPECT_TRUE(journal.lines.empty()) << journal.lines.front();
}

TEST_F(TriggerSequence, DestroyedMidContactEndsSilentlyOnBothSides) {
    for (bool destroyMover : {true, false}) {
        SCOPED_TRACE(destroyMover ? "mover destroyed" : "zone destroyed");
        journal.Clear();
        if (!zone) SetUp();
        MoveTo(0.0f);
        journal.Clear();
        Object::Destroy(destroyMover ? mover : zone);
        Steps(3);  // the frame ends (destruction), then more steps
        EXPECT_TRUE(journal.lines.empty()) << journal.lines.front();
        if (destroyMover) Object::Destroy(zone);
        else Object::Destroy(mover);
        Steps(1);
        zone = mover = nullptr;
    }
}

TEST_F(PhysicsTest, ObjectDestroyedInsideItsOwnEnterIsNeverTouchedAgain) {
    // The recorder destroys the other object on enter; both objects' callbacks follow in the
    // same delivery, and the destroyed one must not be called.
    class Eater : public Behaviour {
    public:
        int* eaten = nullptr;
        void OnTriggerEnter(Collider& other) override {
            ++*eaten;
            Object::DestroyImmediate(other.gameObject());
        }
    };
    int eaten = 0;
    auto* mouth = Sphere("Mouth", {0, 0, 0}, 1.0f, true, true);
    Body(mouth)->SetIsKinematic(true);
    mouth->AddComponent<Eater>()->eaten = &eaten;
    for (int i = 0; i < 3; ++i) Record(Box("Food" + std::to_string(i), {0.2f * i, 0, 0}, Vector3(0.3f)), "food");
    Steps(2);
    EXPECT_EQ(eaten, 3);
    EXPECT_TRUE(journal.lines.empty()) << journal.lines.front();  // every food died before its turn
    EXPECT_EQ(World().GetStats().triggerPairs, 0);
}

TEST_F(PhysicsTest, ChildTriggerReportsToItsObjectAndTheBodysObject) {
    Floor();
    auto* slime = Sphere("Slime", {0, 0.5f, 0}, 0.5f, true, false);
    auto* child = Make("Reach", slime->transform());
    child->AddComponent<SphereCollider>()->SetRadius(1.5f);
    child->GetComponent<SphereCollider>()->SetTrigger(true);
    Record(slime, "slime")->logStay = false;
    Record(child, "reach")->logStay = false;
    auto* food = Box("Food", {1.6f, 0.25f, 0}, Vector3(0.5f));
    Record(food, "food")->logStay = false;
    Steps(1);
    // The floor counts too: a trigger on a body meets static colliders.
    EXPECT_EQ(journal.lines,
              (Lines{"reach.Enter(Floor)", "slime.Enter(Floor)", "reach.Enter(Food)", "slime.Enter(Food)", "food.Enter(Reach)"}));
    EXPECT_EQ(child->GetComponent<SphereCollider>()->AttachedRigidbody(), Body(slime));
}

TEST_F(PhysicsTest, SleepingBodiesAndStaticsFollowThePairRules) {
    Floor();
    auto* sleeper = Box("Sleeper", {0, 0.5f, 0});
    Steps(1);
    ASSERT_TRUE(Body(sleeper)->IsSleeping());
    // A static trigger over a sleeping body: a pair (the body counts even while asleep).
    auto* zone = Box("Zone", {0, 0.5f, 0}, Vector3(3.0f), false);
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    // A static trigger over a static solid: no body, no pair.
    Box("Rock", {10, 0.5f, 0}, Vector3(1.0f), false);
    auto* zone2 = Box("Zone2", {10, 0.5f, 0}, Vector3(3.0f), false);
    zone2->GetComponent<BoxCollider>()->SetTrigger(true);
    Record(zone, "zone")->logStay = false;
    Record(zone2, "zone2")->logStay = false;
    Steps(2);
    EXPECT_EQ(journal.lines, (Lines{"zone.Enter(Sleeper)"}));
    EXPECT_TRUE(Body(sleeper)->IsSleeping());  // a trigger does not wake what it touches
}

TEST_F(PhysicsTest, IgnoredLayersMakeNoPairsAndPassThrough) {
    Floor();
    auto* a = Box("A", {0, 3, 0});
    a->SetLayer(8);
    auto* zone = Box("Zone", {0, 3, 0}, Vector3(2.0f), false);
    zone->GetComponent<BoxCollider>()->SetTrigger(true);
    zone->SetLayer(9);
    Record(zone, "zone");
    Physics::IgnoreLayerCollision(8, 9);
    Physics::IgnoreLayerCollision(8, 0);  // and the floor
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    Steps(60);
    EXPECT_TRUE(journal.lines.empty());
    EXPECT_LT(a->transform()->Position().y, -1.0f);  // fell through the floor
}

TEST_F(PhysicsTest, GrowingTriggerKeepsItsContactsAndFindsNewOnes) {
    auto* slime = Sphere("Slime", {0, 0, 0}, 0.5f, true, false);
    Body(slime)->SetIsKinematic(true);
    auto* reach = Make("Reach", slime->transform());
    auto* s = reach->AddComponent<SphereCollider>();
    s->SetRadius(1.0f);
    s->SetTrigger(true);
    Record(reach, "reach")->logStay = false;
    for (auto* food : {Box("Near", {1.2f, 0, 0}, Vector3(0.4f)), Box("Far", {2.2f, 0, 0}, Vector3(0.4f))})
        Body(food)->SetUseGravity(false);
    Steps(1);
    EXPECT_EQ(journal.lines, (Lines{"reach.Enter(Near)"}));
    journal.Clear();
    for (float k = 1.1f; k <= 2.05f; k += 0.1f) {  // the slime grows: its trigger scales with it
        slime->transform()->SetLocalScale(Vector3(k));
        Steps(1);
    }
    EXPECT_EQ(journal.lines, (Lines{"reach.Enter(Far)"}));
}

TEST_F(PhysicsTest, TriggerNamesTheChildColliderOfACompoundBodyThatTouchedIt) {
    auto* cart = Make("Cart");
    cart->transform()->SetPosition({0, 2, 0});
    cart->AddComponent<Rigidbody>()->SetUseGravity(false);
    for (float x : {-1.0f, 1.0f}) {
        auto* wheel = Make(x < 0 ? "Left" : "Right", cart->transform());
        wheel->transform()->SetLocalPosition({x, 0, 0});
        wheel->AddComponent<SphereCollider>()->SetRadius(0.4f);
    }
    for (bool asleep : {false, true}) {
        SCOPED_TRACE(asleep ? "body asleep" : "body awake");
        journal.Clear();
        if (asleep) Body(cart)->Sleep();
        auto* gate = Box("Gate", {1.6f, 2, 0}, Vector3(0.5f), false);
        gate->GetComponent<BoxCollider>()->SetTrigger(true);
        Record(gate, "gate")->logStay = false;
        Record(cart, "cart")->logStay = false;
        Steps(1);
        EXPECT_EQ(journal.lines, (Lines{"cart.Enter(Gate)", "gate.Enter(Right)"}));
        EXPECT_EQ(Body(cart)->IsSleeping(), asleep);
        Object::DestroyImmediate(gate);
        Object::DestroyImmediate(cart->GetComponent<TriggerRecorder>());
    }
}

// A resting body carried along by code every frame (a spline train's car) meets a resting
// body's child trigger where it is now: the moved body wakes what it arrives at.
TEST_F(PhysicsTest, BodyCarriedByCodeMeetsARestingBodysTrigger) {
    Floor();
    GameObject* car = Box("Car", {-4, 0.25f, 0}, Vector3(0.5f));
    GameObject* slime = Sphere("Slime", {3, 0.5f, 0}, 0.5f, true, false);
    GameObject* mouth = Make("Mouth", slime->transform());
    mouth->AddComponent<SphereCollider>()->SetRadius(0.8f);
    mouth->GetComponent<SphereCollider>()->SetTrigger(true);
    Record(car, "car")->logStay = false;
    Steps(60);  // both come to rest
    ASSERT_TRUE(Body(car)->IsSleeping());
    ASSERT_TRUE(Body(slime)->IsSleeping());
    journal.Clear();
    for (int i = 0; i < 100 && journal.lines.empty(); ++i) {
        car->transform()->SetPosition({-4.0f + 0.1f * static_cast<float>(i), 0.25f, 0});
        Steps(1);
        if (getenv("DBG") && i > 50 && i < 62)
            printf("i %d car x %.2f sleep %d slime sleep %d\n", i, car->transform()->Position().x, Body(car)->IsSleeping(),
                   Body(slime)->IsSleeping());
    }
    ASSERT_FALSE(journal.lines.empty()) << "the car passed the trigger; car at x " << car->transform()->Position().x;
    EXPECT_EQ(journal.lines.front(), "car.Enter(Mouth)");
    EXPECT_LT(car->transform()->Position().x, 3.0f - 0.5f) << "met before reaching the slime's body";
}
