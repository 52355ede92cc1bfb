// Removing many bodies and colliders in one frame, in every order: nothing is left behind in the
// simulation, no pair of bounds or contact joins a removed object, and the survivors go on.
#include <algorithm>
#include <random>

#include "PhysicsFixture.h"

using namespace Engine;
using namespace Slurp::Test;

namespace {
// Moves its object by code every frame (the physics carries such a body).
class Slide : public Behaviour {
public:
    void Update() override { transform()->Translate({0.01f, 0, 0}, true); }
};
}  // namespace

TEST_F(PhysicsTest, MassRemovalLeavesNoBodyPairOrContactBehind) {
    enum Order { Creation, Reverse, Random };
    for (Order order : {Creation, Reverse, Random}) {
        SCOPED_TRACE(order);
        RestartEngine();
        GameObject* floor = Floor();
        // Rows of touching boxes; every other row slides, so its boxes are in the simulation
        // with pairs and contacts (the rest lie asleep). A trigger rides on some, and a kinematic
        // plate carries a child collider.
        std::vector<GameObject*> all;
        for (int i = 0; i < 48; ++i) {
            GameObject* box = Box("box" + std::to_string(i),
                                  {-12.0f + static_cast<float>(i % 8) * 1.01f, 0.5f, -12.0f + static_cast<float>(i / 8) * 3.0f});
            if (i / 8 % 2 == 0) Body(box)->SetVelocity({1.0f, 0, 0});
            if (i % 5 == 0) {
                GameObject* sensor = Sphere("sensor" + std::to_string(i), {0, 0, 0}, 0.8f, false, true);
                sensor->transform()->SetParent(box->transform(), false);
            }
            all.push_back(box);
        }
        GameObject* plate = Box("plate", {10, 3, 10}, {2, 0.2f, 2});
        Body(plate)->SetIsKinematic(true);
        GameObject* edge = Make("plateEdge", plate->transform());
        edge->transform()->SetLocalPosition({0, 0.2f, 0});
        edge->AddComponent<BoxCollider>()->SetSize({2, 0.2f, 0.2f});
        all.push_back(plate);
        for (int i = 0; i < 3; ++i) {
            all.push_back(Box("slide" + std::to_string(i), {static_cast<float>(i) * 1.01f, 0.5f, 12.0f}));
            all.back()->AddComponent<Slide>();
        }
        // A crate made of six child boxes, some of which go.
        GameObject* crate = Make("crate");
        crate->transform()->SetPosition({6, 0.5f, 6});
        crate->AddComponent<Rigidbody>();
        for (int i = 0; i < 6; ++i) {
            GameObject* part = Make("part" + std::to_string(i), crate->transform());
            part->transform()->SetLocalPosition({static_cast<float>(i) * 1.0f, 0, 0});
            part->AddComponent<BoxCollider>();
            all.push_back(part);
        }
        Steps(5);
        PhysicsWorld::Stats before = World().GetStats();
        ASSERT_GT(before.awakeBodies, 20);
        ASSERT_EQ(before.carriedBodies, 3);
        ASSERT_GT(before.boundsPairs, 40);
        ASSERT_GT(before.contacts, 20);
        EXPECT_EQ(World().Audit(), std::vector<std::string>{});

        std::vector<GameObject*> victims, survivors;
        for (size_t i = 0; i < all.size(); ++i) (i % 3 == 0 ? survivors : victims).push_back(all[i]);
        if (order == Reverse) std::reverse(victims.begin(), victims.end());
        if (order == Random) std::shuffle(victims.begin(), victims.end(), std::mt19937(5));
        for (GameObject* v : victims) Object::Destroy(v);
        Steps(1);
        EXPECT_EQ(World().Audit(), std::vector<std::string>{});
        PhysicsWorld::Stats after = World().GetStats();
        int survivingBodies = 1;  // the crate
        for (GameObject* s : survivors) survivingBodies += s->GetComponent<Rigidbody>() != nullptr;
        EXPECT_EQ(after.awakeBodies + after.sleepingBodies + after.kinematicBodies + after.carriedBodies, survivingBodies);
        EXPECT_EQ(after.staticColliders, 1);

        Steps(30);
        EXPECT_EQ(World().Audit(), std::vector<std::string>{});
        for (GameObject* s : survivors) {
            if (s == plate) continue;
            // The crate may tip over on what is left of it, but nothing sinks through the floor.
            if (s->transform()->Parent()) EXPECT_GT(s->transform()->Position().y, 0.4f) << s->Name();
            else EXPECT_NEAR(s->transform()->Position().y, 0.5f, 0.05f) << s->Name();
        }

        for (GameObject* s : survivors) Object::Destroy(s);
        Object::Destroy(crate);
        Object::Destroy(floor);
        Steps(1);
        EXPECT_EQ(World().Audit(), std::vector<std::string>{});
        after = World().GetStats();
        EXPECT_EQ(after.awakeBodies + after.sleepingBodies + after.kinematicBodies + after.carriedBodies + after.staticColliders +
                      after.triggers,
                  0);
        EXPECT_EQ(after.boundsPairs + after.contacts, 0);
    }
}
