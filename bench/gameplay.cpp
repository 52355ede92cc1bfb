// Gameplay benchmark: the slime steered round a loop through 2,000 edible boxes resting on a
// floor, with 50 of them being pulled into its mouth at any time (caught ones far from the
// mouth are topped up as others are eaten). The scene is the real one in miniature: the core's
// start-up, pools, audio manager, the authored slime template, camera rig and joysticks.
// 600 frames of 1/60 s, headless (no drawing), one core.
//
//   bench_gameplay               2,000 edibles, 50 pulled
//   bench_gameplay N P           N edibles, P pulled
//
// Prints mean, median, p99 and worst ms per frame of the whole engine frame (gameplay
// callbacks, physics steps with their trigger callbacks, tweens), and what was eaten.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "core/audio/AudioManager.h"
#include "core/pools/ObjectPoolManager.h"
#include "core/services/CustomInitializer.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/services/HapticsService.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/LevelLink.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/edibles/Edible.h"
#include "gameplay/joysticks/MyDynamicJoystick.h"
#include "gameplay/player/Player.h"

using namespace Engine;
using Clock = std::chrono::steady_clock;

namespace {

// Hands back the new object so that a component can be added in the same expression, as Build does
// for most of the scene.
GameObject* Child(const std::string& name, Transform* parent) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent, false);
    return g;
}

// The template at `path` is loaded here, so a Runtime with its assets path must exist before Build
// runs.
Scripts::Core::SerializableObjectPool Pool(const char* title, const char* type, const char* path) {
    Scripts::Core::SerializableObjectPool p;
    p.title = title;
    p.typeFullName = type;
    p.objectTemplate = Resources::Load<Template>(path);
    p.initialCapacity = 64;
    return p;
}

// Plain pointers into the scene that the frame loop needs. The edibles stay in grid order, the
// order in which TopUpPulled walks them.
struct BenchScene {
    Gameplay::Player* slime = nullptr;
    Collider* catcher = nullptr;
    Joystick* stick = nullptr;
    std::vector<Gameplay::Edible*> edibles;
};

// Assembles the scene under one inactive root and switches it on at the end, then looks up what
// the frame loop drives: the slime, its catcher collider and the joystick.
BenchScene Build(int count) {
    BenchScene s;
    GameObject* root = GameObject::Create("Bench");
    // Inactive while it is filled, so that the pool list, the joystick and the camera target are
    // set before the tree goes live as a whole.
    root->SetActive(false);
    Transform* t = root->transform();
    Child("Initializer", t)->AddComponent<Scripts::Core::CustomInitializer>();
    Child("Post", t)->AddComponent<Scripts::Core::PostInitializer>();
    Child("Pools", t)->AddComponent<Scripts::Core::ObjectPoolManager>()->poolConfigurations = {
        Pool("SlimePart", "SlimePart", "Gameplay/Pools/SlimePart"),
        Pool("WaterSplashTinySharp", "ParticleSystem", "Scenes/Pools/WaterSplashTinySharp")};
    Child("Audio", t)->AddComponent<Scripts::Core::AudioManager>();
    GameObject* sticks = Child("Joysticks", t);
    sticks->AddComponent<RectTransform>();
    auto* my = sticks->AddComponent<Gameplay::MyDynamicJoystick>();
    GameObject* dyn = Child("Dynamic", sticks->transform());
    dyn->AddComponent<RectTransform>();
    my->dynamicJoystick = dyn->AddComponent<DynamicJoystick>();
    GameObject* floor = Child("Floor", t);
    auto* fb = floor->AddComponent<BoxCollider>();
    // One unit thick and centred at -0.5, so the top face lies at y = 0. It reaches 60 units each
    // way; the default grid reaches 27.
    fb->SetSize({120, 1, 120});
    fb->SetCenter({0, -0.5f, 0});
    GameObject* slime = Instantiate(Resources::Load<Template>("Gameplay/Player")->Root(), t, false);
    GameObject* wrapper = Child("CameraWrapper", t);
    wrapper->AddComponent<Gameplay::CameraFollow>()->target = slime->transform();
    GameObject* cam = Child("Main Camera", wrapper->transform());
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>();

    // One mesh and one material are shared by all the items.
    auto mesh = Primitives::Get(PrimitiveType::Cube);
    auto material = std::make_shared<Material>();
    // Smallest square grid that holds them all: for 2,000 the root is 44.7, so 45 a side, with the
    // last row partly filled.
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
    for (int i = 0; i < count; ++i) {
        GameObject* g = Child("Item", t);
        // Column from the remainder, row from the integer division, 1.2 units apart and shifted to
        // surround the origin. With 45 a side, x runs from (0 - 22.5) * 1.2 = -27 to (44 - 22.5) *
        // 1.2 = 25.8.
        const float x = (i % side - side * 0.5f) * 1.2f, z = (i / side - side * 0.5f) * 1.2f;
        // Half of the 0.4 scale, so a unit cube starts resting on the floor instead of dropping
        // onto it.
        g->transform()->SetPosition({x, 0.2f, z});
        g->transform()->SetLocalScale(Vector3(0.4f));
        g->AddComponent<Rigidbody>()->SetMass(0.3f);
        g->AddComponent<BoxCollider>();
        g->AddComponent<MeshFilter>()->SetMesh(mesh);
        g->AddComponent<MeshRenderer>()->SetSharedMaterial(material);
        auto* e = g->AddComponent<Gameplay::Edible>();
        // Levels cycle 1, 2, 3 along the grid; main's level for the slime has to cover the
        // highest.
        e->SetLevel(1 + i % 3);
        e->SetXp(1.0f);
        s.edibles.push_back(e);
    }
    root->SetActive(true);
    s.slime = slime->GetComponent<Gameplay::Player>();
    // Depends on the player template having a child named Catcher that carries a collider.
    s.catcher = slime->transform()->Find("Catcher")->gameObject()->GetComponent<Collider>();
    s.stick = my->Joystick();
    return s;
}

// Catches edibles far from the slime (as the magnet would) until `target` are being pulled.
int TopUpPulled(BenchScene& s, int target, size_t& next) {
    // Counted afresh on each call, because items eaten since the last frame are inactive and drop
    // out.
    int pulled = 0;
    for (auto* e : s.edibles) pulled += e->gameObject()->activeSelf() && e->IsMovingToPlayer();
    const Vector3 at = s.slime->transform()->Position();
    // `next` belongs to the caller and only moves forward, so an item passed over once is not
    // tried again. When the list runs out, the count may stay below the target.
    while (pulled < target && next < s.edibles.size()) {
        Gameplay::Edible* e = s.edibles[next++];
        if (!e->gameObject()->activeSelf() || e->IsMovingToPlayer()) continue;
        // Items nearer than 8 units are left out, since they would reach the mouth almost at once
        // and not keep the load up.
        if (Vec3::Distance(e->transform()->Position(), at) < 8.0f || !s.slime->CanEat(e->Level())) continue;
        // Calls the trigger callback directly with the slime's catcher, as if the two had touched.
        e->OnTriggerEnter(*s.catcher);
        // Adds one only if the item really began to move.
        pulled += e->IsMovingToPlayer();
    }
    return pulled;
}

}  // namespace

int main(int argc, char** argv) {
    const int count = argc > 1 ? std::atoi(argv[1]) : 2000;
    const int pulledTarget = argc > 2 ? std::atoi(argv[2]) : 50;
    Log::SetConsoleEnabled(false);
    const std::string data = (std::filesystem::temp_directory_path() / "slurp-bench-gameplay").string();
    // Clears what an interrupted run may have left, so that each run starts without saved data.
    std::filesystem::remove_all(data);
    RuntimeSettings settings;
    settings.headless = true;
    settings.dataPath = data;
    settings.assetsPath = SLURP_ASSETS_DIR;
    Runtime rt(settings);
    HapticsService::UseMemoryBackend();

    BenchScene s = Build(count);
    // These frames run before the timed loop, which keeps the first steps of the new scene out of
    // the figures.
    rt.StepFrames(2);
    s.slime->SetLevel(3);  // every edible is edible
    Gameplay::LevelLink::SetGameStarted(true);
    size_t next = 0;
    std::vector<double> ms;
    double pulledSum = 0;
    const int frames = 600;
    for (int f = 0; f < frames; ++f) {
        // The stick turns 0.01 radians a frame, 5.99 by the last one: just short of a full circle,
        // which bends the path into a loop.
        const float a = f * 0.01f;
        s.stick->SetExternalInput({std::cos(a), std::sin(a)});
        // Done before the clock starts, so the cost of scanning and catching is not measured.
        pulledSum += TopUpPulled(s, pulledTarget, next);
        const auto t0 = Clock::now();
        rt.Step(1.0f / 60.0f);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    int eaten = 0;
    // Items were all active after Build, so an inactive one counts as eaten.
    for (auto* e : s.edibles) eaten += !e->gameObject()->activeSelf();
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    double mean = 0;
    for (double v : ms) mean += v;
    mean /= static_cast<double>(ms.size());
    std::printf("gameplay: %d edibles, %.1f pulled on average, %d frames of 1/60 s\n", count, pulledSum / frames, frames);
    // With 600 samples, p99 is index 594, which leaves five slower frames above it; the median is
    // index 300, the upper of the middle two.
    std::printf("  ms per frame: mean %.3f  median %.3f  p99 %.3f  worst %.3f\n", mean, sorted[sorted.size() / 2],
                sorted[sorted.size() * 99 / 100], sorted.back());
    std::printf("  eaten %d, slime level %d\n", eaten, s.slime->Level());
    std::filesystem::remove_all(data);
    return 0;
}
