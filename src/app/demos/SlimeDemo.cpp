// `slurp --demo slime`: the slime in a small field of things to eat. A script steers it round a
// loop through the field, so it hops, leaves its trail, gulps what it can (outlined) and grows,
// struggles against a big crate, and at the end runs the Magnet and then celebrates.
// `slurp --demo skins`: the eight skins side by side, each breathing in its idle state.
// `slurp --demo visibility [N]`: the slime (skin N, 1..8) behind a tower too big to eat, seen
// through it as a silhouette; it pushes against the tower (the red flush shows through too),
// walks out into the open and struggles against a crate in plain view.
#include <cmath>
#include <memory>
#include <string>

#include "app/Demos.h"
#include "core/audio/AudioManager.h"
#include "core/events/EventBuses.h"
#include "core/pools/ObjectPoolManager.h"
#include "core/services/CustomInitializer.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/LevelLink.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/edibles/Edible.h"
#include "gameplay/joysticks/MyDynamicJoystick.h"
#include "gameplay/player/Player.h"
#include "hud/boosters/MagnetButton.h"

namespace Slurp::App {

namespace {

using namespace Engine;
using Scripts::Events::LevelEventBus;
using Scripts::Events::LevelEventType;

// Each call makes a new material, so items share one only when the caller keeps the pointer and
// passes it on, as BuildSlimeDemo does with its four. The outline gets a colour here but no width.
std::shared_ptr<Material> Flat(const Color& c, float gloss = 0.5f) {
    auto m = std::make_shared<Material>(ShaderKind::Lit, "SlimeDemoItem");
    m->SetColor("_BaseColor", c);
    m->SetFloat("_Glossiness", gloss);
    m->SetColor("_OutlineColor", Color(1.0f, 1.0f, 1.0f, 1));
    return m;
}

// Parents the new object straight away, so whatever is built through here hangs under the scene
// root and the builder's one SetActive(true) at the end covers it.
GameObject* Child(const std::string& name, Transform* parent) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent, false);
    return g;
}

// The camera is split in two: the wrapper holds the position and, when asked for, the
// CameraFollow, while its child holds the tilt and the Camera. `rig` is an optional output: with
// null no follow is added, and the caller must set target and offset on the one it gets back.
void SceneBasics(Transform* root, const Vector3& cameraAt, const Vector3& cameraAngles, Gameplay::CameraFollow** rig) {
    GameObject* sun = Child("Sun", root);
    sun->transform()->SetEulerAngles({50, -35, 0});
    sun->AddComponent<Light>();
    GameObject* wrapper = Child("CameraWrapper", root);
    wrapper->transform()->SetPosition(cameraAt);
    if (rig) *rig = wrapper->AddComponent<Gameplay::CameraFollow>();
    GameObject* cam = Child("Main Camera", wrapper->transform());
    cam->SetTag("MainCamera");
    cam->transform()->SetLocalEulerAngles(cameraAngles);
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 55;
    camera->clearColor = Color(0.55f, 0.82f, 0.96f, 1);
    // Fog in the clear colour makes the far floor fade into the background instead of ending at a
    // visible edge.
    RenderSystem::Current()->Environment().fogColor = camera->clearColor;
    RenderSystem::Current()->Environment().fogStart = 30;
    RenderSystem::Current()->Environment().fogEnd = 70;
    GameObject* floor = Child("Floor", root);
    floor->transform()->SetLocalScale({8, 1, 8});
    floor->AddComponent<MeshFilter>()->SetMesh(Primitives::Get(PrimitiveType::Plane));
    auto* fr = floor->AddComponent<MeshRenderer>();
    fr->SetSharedMaterial(Flat(Color(1.0f, 0.86f, 0.68f)));
    fr->castShadows = false;
    auto* box = floor->AddComponent<BoxCollider>();
    // The box is 0.1 thick and centred at -0.05, so its top lies at exactly y = 0, the height
    // AddItem rests its items on. The floor's y scale must stay 1 for these numbers to hold.
    box->SetSize({10, 0.1f, 10});
    box->SetCenter({0, -0.05f, 0});
}

// Call this while the root is still inactive. Several components get their fields only after
// AddComponent, such as the pool list and the two joysticks, and these must be filled in before
// the scene is switched on.
void AddServices(Transform* root) {
    using namespace Scripts::Core;
    Child("Initializer", root)->AddComponent<CustomInitializer>();
    Child("Post", root)->AddComponent<PostInitializer>();
    auto* pools = Child("Pools", root)->AddComponent<ObjectPoolManager>();
    auto pool = [](const char* title, const char* type, const char* path) {
        SerializableObjectPool p;
        p.title = title;
        p.typeFullName = type;
        p.objectTemplate = Resources::Load<Template>(path);
        return p;
    };
    pools->poolConfigurations = {pool("SlimePart", "SlimePart", "Gameplay/Pools/SlimePart"),
                                 pool("WaterSplashTinySharp", "ParticleSystem", "Scenes/Pools/WaterSplashTinySharp")};
    Child("Audio", root)->AddComponent<AudioManager>();
    GameObject* sticks = Child("Joysticks", root);
    sticks->AddComponent<RectTransform>();
    GameObject* dyn = Child("Dynamic", sticks->transform());
    dyn->AddComponent<RectTransform>();
    // This component sits on the parent and is given both sticks. The scripts below never pick one
    // themselves: they ask it for the current stick in every Update.
    auto* my = sticks->AddComponent<Gameplay::MyDynamicJoystick>();
    my->dynamicJoystick = dyn->AddComponent<DynamicJoystick>();
    GameObject* flt = Child("Floating", sticks->transform());
    flt->AddComponent<RectTransform>();
    my->floatingJoystick = flt->AddComponent<FloatingJoystick>();
}

// `at` is not a plain position: x and z place the item, while y is its turn about the vertical
// axis in degrees. The height comes from `size`, so the crate made with size 2.2 at {2.6, 20, 3}
// is centred at y = 1.1 and turned by 20 degrees.
GameObject* AddItem(Transform* root, PrimitiveType kind, const std::shared_ptr<Material>& mat, int level, float size,
                    const Vector3& at) {
    GameObject* g = Child("Item", root);
    g->transform()->SetPosition({at.x, size * 0.5f, at.z});
    g->transform()->SetLocalScale(Vector3(size));
    g->transform()->SetEulerAngles({0, at.y, 0});
    // Mass grows with the edge length, not the volume: 0.2 for a 0.4 item, 1.1 for the 2.2 crate.
    g->AddComponent<Rigidbody>()->SetMass(0.5f * size);
    // Only a sphere gets a matching collider; any other kind passed in is treated as a box.
    if (kind == PrimitiveType::Sphere) g->AddComponent<SphereCollider>();
    else g->AddComponent<BoxCollider>();
    g->AddComponent<MeshFilter>()->SetMesh(Primitives::Get(kind));
    g->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    auto* e = g->AddComponent<Gameplay::Edible>();
    e->SetLevel(level);
    // XP follows from the level, so a level 2 item is worth 8 and the level 9 crate 36.
    e->SetXp(static_cast<float>(4 * level));
    return g;
}

// Steers the live joystick round a figure through the field, then runs the Magnet and wins.
class SlimeDemoScript : public Behaviour {
public:
    Ref<Transform> crate;
    // The clock picks the phase: the figure from 0.6 s, the crate from 5 to 6.5 s, the figure
    // again until 9 s, one frame that starts the Magnet, circling until 12 s, then the win. The
    // order of the tests matters, because the crate's window lies inside the figure's and has to
    // be checked first.
    void Update() override {
        const float t = static_cast<float>(Time::TimeSinceStart());
        Joystick* stick = Gameplay::MyDynamicJoystick::I()->Joystick();
        // Leaving before the flag is set means that LevelStarted goes out on the first frame that
        // has a stick, not that it is lost.
        if (!stick) return;
        if (!_started) {  // after every component has subscribed
            _started = true;
            LevelEventBus::Publish(LevelEventType::LevelStarted);
        }
        if (t < 0.6f) return;
        if (t >= 5.0f && t < 6.5f) {  // a push against the big crate: the slime struggles
            // If the crate is gone, the slime heads for the spot where BuildSlimeDemo put it, so
            // the two positions must be kept the same.
            const Vector3 at = crate ? crate->Position() : Vector3(2.6f, 0, 3.0f);
            const Vector3 to = at - Gameplay::Player::I()->transform()->Position();
            // World x and z go onto the stick's x and y; the height difference is dropped.
            stick->SetExternalInput({to.x, to.z});
        } else if (t < 9.0f) {
            // The angle comes from the clock and is not added up frame by frame, so after the
            // crate the figure resumes further on: a is 3.96 at 5 s and about 5.3 at 6.5 s. The
            // factor 1.3 puts the two axes out of step, which gives a wandering path instead of a
            // plain circle.
            const float a = (t - 0.6f) * 0.9f;
            stick->SetExternalInput({std::cos(a), std::sin(a * 1.3f)});
        } else if (!_magnet) {
            // Without this flag the pull would start again every frame and the branches below
            // would never be reached.
            _magnet = true;
            UI::MagnetButton::StartPull();
        } else if (t < 12.0f) {
            stick->SetExternalInput({std::sin(t), std::cos(t)});
        } else if (!_won) {
            _won = true;
            LevelEventBus::Publish(LevelEventType::TargetsCompleted);
        }
    }

private:
    bool _started = false, _magnet = false, _won = false;
};

void BuildSlimeDemo() {
    GameObject* scene = GameObject::Create("SlimeDemo");
    // The scene is built inactive and switched on once, after the slime, the camera target and the
    // script's crate are all set. A missing player template returns early and leaves it switched
    // off.
    scene->SetActive(false);
    Transform* root = scene->transform();
    AddServices(root);
    Gameplay::CameraFollow* rig = nullptr;
    SceneBasics(root, {0, 10, -10}, {45, 0, 0}, &rig);
    auto slimeTemplate = Resources::Load<Template>("Gameplay/Player");
    if (!slimeTemplate) return;
    GameObject* slime = Instantiate(slimeTemplate->Root(), root, false);
    rig->target = slime->transform();
    // Seven up and seven back matches the camera's 45 degree tilt, so the target sits in the
    // middle of the view.
    rig->offset = {0, 7, -7};

    // A fixed seed repeats the same draws on every run.
    RandomStream rnd(11);
    const Color colours[] = {{1.0f, 0.55f, 0.6f}, {0.5f, 0.8f, 1.0f}, {1.0f, 0.85f, 0.35f}, {0.8f, 0.6f, 1.0f}};
    std::shared_ptr<Material> mats[4];
    for (int i = 0; i < 4; ++i) mats[i] = Flat(colours[i], 0.7f);
    for (int i = 0; i < 140; ++i) {
        Vector3 p(rnd.Range(-14.0f, 14.0f), rnd.Range(0.0f, 360.0f), rnd.Range(-12.0f, 14.0f));
        // Keeps a circle of radius 2 about the origin free. Skipped items are not replaced, so the
        // field holds at most 140.
        if (std::hypot(p.x, p.z) < 2.0f) continue;
        // Every seventh item, starting with the first, is a level 2 one of twice the size.
        const int level = i % 7 == 0 ? 2 : 1;
        // Shape goes by i % 2 and colour by i % 4, so the two are tied: the first and third
        // colours are always spheres, the second and fourth always cubes.
        AddItem(root, i % 2 ? PrimitiveType::Cube : PrimitiveType::Sphere, mats[i % 4], level, level == 1 ? 0.4f : 0.8f, p);
    }
    GameObject* crate = AddItem(root, PrimitiveType::Cube, Flat(Color(0.55f, 0.4f, 0.3f)), 9, 2.2f, {2.6f, 20.0f, 3.0f});
    Child("Script", root)->AddComponent<SlimeDemoScript>()->crate = crate->transform();
    scene->SetActive(true);
    Gameplay::LevelLink::SetGameStarted(true);
}

// Hidden behind the tower (idle), then pushing into it, then out to the right and into the crate.
class VisibilityDemoScript : public Behaviour {
public:
    // The stick is set again on every frame, and the last phase has no end, so the slime keeps
    // pressing to the right until the demo is closed.
    void Update() override {
        const float t = static_cast<float>(Time::TimeSinceStart());
        Joystick* stick = Gameplay::MyDynamicJoystick::I()->Joystick();
        if (!stick) return;
        if (!_started) {
            _started = true;
            LevelEventBus::Publish(LevelEventType::LevelStarted);
        }
        if (t < 1.2f) stick->SetExternalInput({0, 0});
        else if (t < 2.6f) stick->SetExternalInput({0, -1});  // into the tower's back
        else if (t < 3.4f) stick->SetExternalInput({1, 0.25f});
        else stick->SetExternalInput({1, 0});  // into the crate
    }

private:
    bool _started = false;
};

void BuildVisibilityDemo() {
    GameObject* scene = GameObject::Create("VisibilityDemo");
    scene->SetActive(false);
    Transform* root = scene->transform();
    AddServices(root);
    Gameplay::CameraFollow* rig = nullptr;
    SceneBasics(root, {0, 14, -12}, {50, 0, 0}, &rig);  // the game scene's camera
    auto slimeTemplate = Resources::Load<Template>("Gameplay/Player");
    if (!slimeTemplate) return;
    GameObject* slime = Instantiate(slimeTemplate->Root(), root, false);
    rig->target = slime->transform();
    rig->offset = {0, 14, -12};
    // Far too big to eat, standing between the slime and the camera.
    GameObject* tower = AddItem(root, PrimitiveType::Cube, Flat(Color(0.5f, 0.8f, 1.0f), 0.6f), 30, 1.0f, {0, 0, -2.7f});
    // Replaces the even size and the height that AddItem gave. At 5 units tall the centre has to
    // be at 2.5 for the base to stay on the floor, so change the two together.
    tower->transform()->SetLocalScale({2.2f, 5.0f, 1.6f});
    tower->transform()->SetPosition({0, 2.5f, -2.7f});
    // AddItem gave the tower a mass of only 0.5; frozen, it stays put when the slime pushes
    // against it.
    tower->GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeAll);
    GameObject* crate = AddItem(root, PrimitiveType::Cube, Flat(Color(0.55f, 0.4f, 0.3f)), 30, 1.6f, {4.2f, 0.0f, -0.4f});
    crate->GetComponent<Rigidbody>()->SetConstraints(RigidbodyConstraints::FreezeAll);
    RandomStream rnd(5);
    const Color colours[] = {{1.0f, 0.55f, 0.6f}, {1.0f, 0.85f, 0.35f}, {0.8f, 0.6f, 1.0f}};
    for (int i = 0; i < 40; ++i) {
        Vector3 p(rnd.Range(-9.0f, 9.0f), rnd.Range(0.0f, 360.0f), rnd.Range(-6.0f, 12.0f));
        // Three circles stay clear: about the origin, the tower and the crate. An item at x 3, z
        // -0.5 passes the first two (3.04 and 3.72 away) but is dropped by the third, at 1.3.
        if (std::hypot(p.x, p.z) < 2.5f || std::hypot(p.x, p.z + 2.7f) < 2.5f || std::hypot(p.x - 4.2f, p.z) < 2.0f) continue;
        AddItem(root, i % 2 ? PrimitiveType::Cube : PrimitiveType::Sphere, Flat(colours[i % 3], 0.7f), 1, 0.4f, p);
    }
    Child("Script", root)->AddComponent<VisibilityDemoScript>();
    scene->SetActive(true);
    const std::string& skin = DemoRegistry::Argument();
    // The argument completes the resource path, so "3" loads CharacterSkins/Slime_3; without one
    // the slime keeps the skin its template has.
    if (!skin.empty()) Gameplay::Player::I()->ChangeSkin("CharacterSkins/Slime_" + skin);
    Gameplay::LevelLink::SetGameStarted(true);
}

// Only the models are shown: no services, no player and no script, and the camera stays still
// because no rig is asked for.
void BuildSkinsDemo() {
    GameObject* scene = GameObject::Create("SkinsDemo");
    scene->SetActive(false);
    Transform* root = scene->transform();
    SceneBasics(root, {0, 9.5f, -9.0f}, {42, 0, 0}, nullptr);
    for (int n = 1; n <= 8; ++n) {
        auto skin = Resources::Load<Template>("CharacterSkins/Slime_" + std::to_string(n));
        // The place comes from n, so a skin that fails to load leaves a gap and the others do not
        // move up.
        if (!skin) continue;
        // Skin 1 stands at x -1.5, z 4.2 and skin 8, in row 3 and column 1, at x 1.5, z -4.2.
        const int row = (n - 1) / 2, column = (n - 1) % 2;  // two abreast, four rows (portrait)
        const Vector3 at(-1.5f + 3.0f * column, 0, 4.2f - 2.8f * row);
        // Turned to face the camera, as the slime does when it celebrates.
        GameObject* model = Instantiate(skin->Root(), at, Quat::Euler(0, 180, 0), root);
        model->transform()->SetLocalScale(Vector3(1.7f));
    }
    scene->SetActive(true);
}

}  // namespace

SLURP_DEMO("slime", "the slime steered through a field: hops, trail, outlines, gulps, growth, struggle, magnet, win",
           BuildSlimeDemo);
SLURP_DEMO("skins", "the eight slime skins side by side", BuildSkinsDemo);
// The builder takes no parameters; it reads the skin number from DemoRegistry::Argument().
SLURP_DEMO("visibility", "the slime behind a tall tower shows through it; struggles read red (argument: skin 1..8)",
           BuildVisibilityDemo);

}  // namespace Slurp::App
