/*
 * Assembles a playable scene in code and gives tests the means to steer and inspect it. State that
 * outlives a scene, namely the level flags and the magnet switch, is reset on both sides of each
 * test. BuildScene must run before the lookups or Steer, since those search the live scene for its
 * objects. It hangs everything under an inactive root, wires the references, then activates the
 * root and steps one frame.
 */
#include "GameplayFixture.h"

#include "core/audio/AudioManager.h"
#include "core/pools/ObjectPoolManager.h"
#include "core/services/CustomInitializer.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "gameplay/LevelLink.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/edibles/Edible.h"
#include "gameplay/haptics/Haptics.h"
#include "gameplay/joysticks/MyDynamicJoystick.h"
#include "gameplay/player/Player.h"
#include "hud/boosters/MagnetButton.h"
#include "hud/player/PlayerPanel.h"

namespace Slurp::Test {

using namespace Engine;
using Scripts::Core::CustomInitializer;
using Scripts::Core::ObjectPoolManager;
using Scripts::Core::PostInitializer;
using Scripts::Core::SerializableObjectPool;

// Haptics go to a memory backend that the fixture only points at and does not own; tests read its
// played list to count the effects.
GameplayTest::GameplayTest() {
    haptics = &HapticsService::UseMemoryBackend();
    Gameplay::Haptics::ResetClock();
    Gameplay::LevelLink::ResetLocal();
    UI::MagnetButton::Set(false);
}

// Resetting again here keeps a test that ends with the level running or the magnet on from
// affecting tests that do not use this fixture.
GameplayTest::~GameplayTest() {
    Gameplay::LevelLink::ResetLocal();
    UI::MagnetButton::Set(false);
}

namespace {

// The parent is set before the caller adds components, so during BuildScene they are added beneath
// a root that is still inactive.
GameObject* Child(const std::string& name, Transform* parent) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent, false);
    return g;
}

SerializableObjectPool PoolOf(const char* title, const char* type, const char* templatePath) {
    SerializableObjectPool p;
    p.title = title;
    p.typeFullName = type;
    p.objectTemplate = Resources::Load<Template>(templatePath);
    p.initialCapacity = 8;
    return p;
}

// The panel's label, slider and container fields are filled by hand because the hierarchy is built
// in code. Growth tests read levelText and xpText through them.
void AddPanel(Transform* root) {
    GameObject* canvas = Child("Canvas", root);
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    GameObject* panelObject = Child("PlayerPanel", canvas->transform());
    panelObject->AddComponent<RectTransform>();
    auto* panel = panelObject->AddComponent<UI::PlayerPanel>();
    GameObject* level = Child("Level", panelObject->transform());
    level->AddComponent<RectTransform>();
    panel->levelText = level->AddComponent<Label>();
    GameObject* xp = Child("Xp", panelObject->transform());
    xp->AddComponent<RectTransform>();
    panel->xpText = xp->AddComponent<Label>();
    GameObject* slider = Child("Slider", panelObject->transform());
    slider->AddComponent<RectTransform>();
    panel->slider = slider->AddComponent<Slider>();
    GameObject* container = Child("XpContainer", panelObject->transform());
    container->AddComponent<RectTransform>();
    panel->xpContainer = container->transform();
}

// MyDynamicJoystick sits on the parent of both sticks, so hiding either stick's object leaves the
// component that chooses between them active.
void AddJoysticks(Transform* root) {
    GameObject* sticks = Child("Joysticks", root);
    sticks->AddComponent<RectTransform>();
    sticks->AddComponent<Canvas>();
    GameObject* dynamicObject = Child("Dynamic", sticks->transform());
    dynamicObject->AddComponent<RectTransform>();
    auto* dynamicStick = dynamicObject->AddComponent<DynamicJoystick>();
    GameObject* floatingObject = Child("Floating", sticks->transform());
    floatingObject->AddComponent<RectTransform>();
    auto* floatingStick = floatingObject->AddComponent<FloatingJoystick>();
    auto* my = sticks->AddComponent<Gameplay::MyDynamicJoystick>();
    my->dynamicJoystick = dynamicStick;
    my->floatingJoystick = floatingStick;
}

}  // namespace

void GameplayTest::BuildScene(bool started) {
    sceneRoot = GameObject::Create("Scene");
    // The root stays inactive while the scene is put together, so that fields assigned after
    // AddComponent, such as the pool configurations and the camera's target, are set before
    // anything wakes.
    sceneRoot->SetActive(false);
    Transform* root = sceneRoot->transform();
    Child("Initializer", root)->AddComponent<CustomInitializer>();
    Child("Post", root)->AddComponent<PostInitializer>();
    auto* pools = Child("Pools", root)->AddComponent<ObjectPoolManager>();
    pools->poolConfigurations = {PoolOf("SlimePart", "SlimePart", "Gameplay/Pools/SlimePart"),
                                 PoolOf("WaterSplashTinySharp", "ParticleSystem", "Scenes/Pools/WaterSplashTinySharp"),
                                 PoolOf("XpUi", "XpPopup", "Gameplay/Pools/XpUi")};
    Child("Audio", root)->AddComponent<Scripts::Core::AudioManager>();
    AddPanel(root);
    AddJoysticks(root);
    GameObject* floor = Child("Floor", root);
    auto* floorBox = floor->AddComponent<BoxCollider>();
    // A box 1 unit high centred at y = -0.5 has its top face at y = 0, the height MakeEdible
    // assumes when it places items.
    floorBox->SetSize({200, 1, 200});
    floorBox->SetCenter({0, -0.5f, 0});
    auto slimeTemplate = Resources::Load<Template>("Gameplay/Player");
    EXPECT_TRUE(slimeTemplate) << "Gameplay/Player template";
    // The slime has to exist before the camera rig, whose follow target is its transform.
    GameObject* slime = Instantiate(slimeTemplate->Root(), root, false);
    GameObject* wrapper = Child("CameraWrapper", root);
    wrapper->transform()->SetPosition({0, 14, -12});
    auto* follow = wrapper->AddComponent<Gameplay::CameraFollow>();
    follow->target = slime->transform();
    GameObject* cam = Child("Main Camera", wrapper->transform());
    cam->SetTag("MainCamera");
    cam->AddComponent<Engine::Camera>();
    // Everything wakes here with its references in place. The started flag is written before the
    // step, so the first frame already runs with the requested state.
    sceneRoot->SetActive(true);
    Gameplay::LevelLink::SetGameStarted(started);
    Step(1);
}

Gameplay::Player* GameplayTest::Slime() const { return FindObjectOfType<Gameplay::Player>(); }
Gameplay::CameraFollow* GameplayTest::Camera() const { return FindObjectOfType<Gameplay::CameraFollow>(); }
Gameplay::MyDynamicJoystick* GameplayTest::Sticks() const { return FindObjectOfType<Gameplay::MyDynamicJoystick>(); }
UI::PlayerPanel* GameplayTest::Panel() const { return FindObjectOfType<UI::PlayerPanel>(true); }

// Input goes to the stick that is live at the time of the call, so steer again after the joystick
// setting changes. A failed assertion returns from this helper only; the calling test is marked
// failed but carries on.
void GameplayTest::Steer(float h, float v) {
    Engine::Joystick* stick = Sticks()->Joystick();
    ASSERT_NE(stick, nullptr);
    stick->SetExternalInput({h, v});
}

// The object stays inactive until level and experience are set, so the edible wakes with its final
// values. Its centre is raised by half its size: at 0.5 it sits at y = 0.25 and its underside
// touches the floor at 0.
Gameplay::Edible* GameplayTest::MakeEdible(int level, float xp, float x, float z, float size, const std::string& name) {
    GameObject* g = GameObject::Create(name);
    g->SetActive(false);
    g->transform()->SetPosition({x, size * 0.5f, z});
    g->transform()->SetLocalScale(Vector3(size));
    auto* rb = g->AddComponent<Rigidbody>();
    rb->SetMass(1.0f);
    g->AddComponent<BoxCollider>();
    g->AddComponent<MeshFilter>()->SetMesh(Primitives::Get(PrimitiveType::Cube));
    // Each edible gets its own material, so a change to one item's material cannot show on
    // another.
    g->AddComponent<MeshRenderer>()->SetSharedMaterial(std::make_shared<Material>());
    auto* e = g->AddComponent<Gameplay::Edible>();
    e->SetLevel(level);
    e->SetXp(xp);
    g->SetActive(true);
    return e;
}

}  // namespace Slurp::Test
