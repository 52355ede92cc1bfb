// Compass markers: where a marker goes for a target's viewport point, and the marker manager's
// choice of targets per placed group between a Compass's start and finish.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/CoreTest.h"
#include "core/events/EventBuses.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "hud/markers/Marker.h"
#include "hud/markers/MarkerManager.h"
#include "levels/generation/PatternGenerator.h"

using namespace Slurp::Test;
using Scripts::Events::LevelEventBus;
using Scripts::Events::LevelEventType;

TEST(MarkerPlacement, EdgeAnchorAndTurnForAViewportPoint) {
    const float portrait = 1080.0f / 1920.0f;
    const float k = 0.42f * portrait;
    struct Case {
        const char* name;
        Engine::Vector3 v;
        float aspect;
        bool shown;
        Engine::Vector2 anchor;
        float angle;
    };
    const std::vector<Case> cases = {
        {"on screen", {0.5f, 0.5f, 5}, portrait, false, {}, 0},
        {"straight right", {1.3f, 0.5f, 5}, portrait, true, {0.92f, 0.5f}, 0},
        {"straight up", {0.5f, 1.4f, 5}, portrait, true, {0.5f, 0.5f + k}, 90},
        // The turn is the direction on the screen, in pixels: on a 9:16 screen a point off a
        // corner of the view lies steeper than 45 degrees (a viewport turn was 15 degrees off).
        {"down left", {-1.0f, -1.0f, 5}, portrait, true, {0.08000001f, 0.5f - k}, -119.35775f},
        {"up right off the corner", {1.2f, 1.2f, 5}, portrait, true, {0.92f, 0.5f + k}, 60.642246f},
        {"up right on a square screen", {1.2f, 1.2f, 5}, 1.0f, true, {0.92f, 0.5f + 0.42f}, 45},
        // Landscape: the vertical spread is capped so the marker stays on screen.
        {"up in landscape", {0.5f, 3.0f, 5}, 1920.0f / 1080.0f, true, {0.5f, 0.92f}, 90},
        // Behind the camera the projection is mirrored through the centre: a point that lands
        // on screen mirrored is off screen, opposite, pushed out to the edge.
        {"behind, mirrored onto the screen", {0.5f, 0.7f, -3}, portrait, true, {0.5f, 0.5f - k}, -90},
        {"behind, mirrored right", {0.2f, 0.5f, -3}, portrait, true, {0.92f, 0.5f}, 0},
    };
    for (const Case& c : cases) {
        Engine::Vector2 anchor(-1.0f);
        float angle = 123.0f;
        ASSERT_EQ(UI::Marker::Place(c.v, c.aspect, anchor, angle), c.shown) << c.name;
        if (!c.shown) continue;
        EXPECT_NEAR(anchor.x, c.anchor.x, 1e-5f) << c.name;
        EXPECT_NEAR(anchor.y, c.anchor.y, 1e-5f) << c.name;
        EXPECT_NEAR(angle, c.angle, 1e-3f) << c.name;
    }
}

class MarkerManagerTest : public CoreTest {
protected:
    void SetUp() override {
        auto* cam = Make("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 14, -12});
        cam->transform()->SetEulerAngles({50, 0, 0});
        cam->AddComponent<Engine::Camera>();
        auto* layer = Make("Markers");
        layer->AddComponent<Engine::RectTransform>();
        manager = layer->AddComponent<UI::MarkerManager>();
        manager->markerTemplate = Engine::Resources::Load<Engine::Template>("Boosters/Marker");
        ASSERT_TRUE(manager->markerTemplate) << log.Dump();
    }
    // A placed group of `item` with objects at the given ground positions.
    Generation::PatternGenerator* Group(const std::string& item, const std::vector<Engine::Vector3>& at) {
        auto* g = Make("Group")->AddComponent<Generation::PatternGenerator>();
        g->itemTemplate = Engine::Template::FromJson("{\"name\": \"" + item + "\"}", "Test/" + item, "test");
        for (auto& p : at) Make(item, g->transform())->transform()->SetPosition(p);
        return g;
    }
    static Engine::Transform* Child(Generation::PatternGenerator* g, int i) { return g->transform()->GetChild(i); }
    UI::MarkerManager* manager = nullptr;
};

TEST_F(MarkerManagerTest, OneMarkerPerTargetGroupFollowingItsNearestObjectUntilTheCompassEnds) {
    auto* far = Group("Maki", {{40, 0, 60}, {30, 0, 3}});
    auto* near = Group("Maki", {{-3, 5, 1}});  // height does not count
    Group("Bowl", {{0, 0, 2}});                // not a target
    manager->Setup({"Maki", "Nigiri"}, "Sushi");
    LevelEventBus::Publish(LevelEventType::CompassStarted);
    ASSERT_EQ(manager->Markers().size(), 2u);
    EXPECT_EQ(manager->Markers()[0]->Target(), Child(far, 1));
    EXPECT_EQ(manager->Markers()[1]->Target(), Child(near, 0));
    EXPECT_TRUE(manager->Markers()[0]->iconImage->GetSprite()) << "no generator sprite: the target's icon";
    Step(2);
    EXPECT_TRUE(manager->Markers()[0]->Shown()) << "(30, 0, 3) is off screen to the right";
    EXPECT_FALSE(manager->Markers()[1]->Shown()) << "(-3, 0, 1) is on screen";
    // The followed object is eaten: that marker hides for the rest of the use.
    Child(far, 1)->gameObject()->SetActive(false);
    Step(1);
    EXPECT_FALSE(manager->Markers()[0]->Shown());
    EXPECT_EQ(manager->Markers()[0]->Target(), Child(far, 1));
    // A new use rebuilds them; the end destroys them.
    LevelEventBus::Publish(LevelEventType::CompassStarted);
    ASSERT_EQ(manager->Markers().size(), 2u);
    EXPECT_EQ(manager->Markers()[0]->Target(), Child(far, 0));
    LevelEventBus::Publish(LevelEventType::CompassFinished);
    EXPECT_TRUE(manager->Markers().empty());
    Step(1);
    EXPECT_TRUE(manager->transform()->Children().empty());
}

TEST_F(MarkerManagerTest, NoTargetNamesNoMarkersAndADestroyedManagerStopsListening) {
    Group("Maki", {{30, 0, 3}});
    const size_t before = LevelEventBus::ListenerCount();
    LevelEventBus::Publish(LevelEventType::CompassStarted);  // a bonus level never sets it up
    EXPECT_TRUE(manager->Markers().empty());
    Engine::Object::Destroy(manager->gameObject());
    Step(1);
    EXPECT_EQ(LevelEventBus::ListenerCount(), before - 2);
    LevelEventBus::Publish(LevelEventType::CompassStarted);  // nothing left to hear it
}
