// `slurp --demo camera`: the application core's camera rig. A slime (the core's sample mover)
// circles the middle of a small plaza; a drone with a FollowCamera trails it; the CameraBrain
// shows the overview camera, and on the test harness's schedule blends to a chase camera that
// follows the mover (2.5 s) and back to the overview (7.5 s). The schedule restarts every 10 s.
#include <cmath>
#include <memory>
#include <string>

#include "app/Demos.h"
#include "core/cameras/CameraBrain.h"
#include "core/cameras/ClassForTestingDifferent.h"
#include "core/cameras/FollowCamera.h"
#include "core/cameras/Player.h"
#include "core/cameras/VirtualCamera.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"

namespace Slurp::App {

namespace {

using namespace Engine;
namespace Rig = Scripts::Core;
using Scripts::ClassForTestingDifferent;

constexpr float ScheduleSeconds = 10.0f;

std::shared_ptr<Material> Lit(const Color& c, float gloss = 0.5f) {
    auto m = std::make_shared<Material>(ShaderKind::Lit, "CameraDemo");
    m->SetColor("_BaseColor", c);
    m->SetFloat("_Glossiness", gloss);
    return m;
}

GameObject* Shape(const char* name, Transform* parent, PrimitiveType type, const std::shared_ptr<Material>& mat,
                  const Vector3& at, const Vector3& scale) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent, false);
    g->transform()->SetPosition(at);
    g->transform()->SetLocalScale(scale);
    g->AddComponent<MeshFilter>()->SetMesh(Primitives::Get(type));
    g->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    return g;
}

GameObject* Child(const char* name, Transform* parent) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetParent(parent, false);
    return g;
}

Quaternion Looking(const Vector3& from, const Vector3& at) { return Quat::LookRotation(at - from); }

// Restarts the harness every ScheduleSeconds (the harness itself runs its schedule once) and
// says which camera the brain is heading for.
class CameraDemoDirector : public Behaviour {
public:
    Ref<Transform> root;
    std::shared_ptr<AudioClip> clip;

    void Start() override {
        NewHarness();
        InvokeRepeating("Restart", ScheduleSeconds, ScheduleSeconds, [this] { NewHarness(); });
    }
    void Update() override {
        Rig::VirtualCamera* active = Rig::CameraBrain::I()->ActiveCamera();
        if (active == _reported.Get()) return;
        _reported = active;
        if (active) Log::Info("camera demo: blending to " + active->Name());
    }

private:
    void NewHarness() {
        // At once, so that the old harness hands its save manager back before the new one registers.
        if (_harness) Object::DestroyImmediate(_harness.Get());
        GameObject* g = Child("Harness", root.Get());
        g->SetActive(false);
        g->AddComponent<ClassForTestingDifferent>()->audioClip = clip;
        g->SetActive(true);
        _harness = g;
    }

    Ref<GameObject> _harness;
    Ref<Rig::VirtualCamera> _reported;
};

void BuildPlaza(Transform* root) {
    GameObject* sun = Child("Sun", root);
    sun->transform()->SetEulerAngles({50, -35, 0});
    sun->AddComponent<Light>();
    Shape("Floor", root, PrimitiveType::Plane, Lit(Color(1.0f, 0.86f, 0.68f)), {0, 0, 0}, {20, 1, 20})
        ->GetComponent<MeshRenderer>()
        ->castShadows = false;
    Shape("Track", root, PrimitiveType::Cylinder, Lit(Color(0.98f, 0.74f, 0.56f)), {0, 0.01f, 0}, {11.6f, 0.01f, 11.6f})
        ->GetComponent<MeshRenderer>()
        ->castShadows = false;
    Shape("Lawn", root, PrimitiveType::Cylinder, Lit(Color(0.55f, 0.85f, 0.5f)), {0, 0.02f, 0}, {8.4f, 0.01f, 8.4f})
        ->GetComponent<MeshRenderer>()
        ->castShadows = false;
    // A fountain in the middle and a ring of posts: landmarks that show the camera's moves.
    Shape("Basin", root, PrimitiveType::Cylinder, Lit(Color(0.9f, 0.92f, 1.0f)), {0, 0.3f, 0}, {2.4f, 0.3f, 2.4f});
    Shape("Column", root, PrimitiveType::Cylinder, Lit(Color(0.95f, 0.95f, 1.0f)), {0, 1.2f, 0}, {0.5f, 1.2f, 0.5f});
    Shape("Top", root, PrimitiveType::Sphere, Lit(Color(0.45f, 0.75f, 1.0f), 0.9f), {0, 2.6f, 0}, Vector3(0.9f));
    const Color posts[] = {{1.0f, 0.55f, 0.6f}, {1.0f, 0.85f, 0.35f}, {0.5f, 0.8f, 1.0f}, {0.8f, 0.6f, 1.0f}};
    for (int i = 0; i < 12; ++i) {
        const float a = static_cast<float>(i) * Mathf::PI / 6.0f;
        const Vector3 at(std::cos(a) * 8.0f, 0.9f, std::sin(a) * 8.0f);
        Shape("Post", root, PrimitiveType::Capsule, Lit(posts[i % 4], 0.7f), at, {0.6f, 0.9f, 0.6f});
    }
}

void BuildCameraDemo() {
    GameObject* scene = GameObject::Create("CameraDemo");
    scene->SetActive(false);
    Transform* root = scene->transform();
    BuildPlaza(root);

    GameObject* camObj = Child("Main Camera", root);
    camObj->SetTag("MainCamera");
    auto* camera = camObj->AddComponent<Camera>();
    camera->fieldOfView = 55;
    camera->clearColor = Color(0.55f, 0.82f, 0.96f, 1);
    RenderSystem::Current()->Environment().fogColor = camera->clearColor;
    RenderSystem::Current()->Environment().fogStart = 28;
    RenderSystem::Current()->Environment().fogEnd = 60;

    // The sample mover, dressed in a slime skin when the skin loads.
    GameObject* mover = Child("Mover", root);
    mover->transform()->SetPosition({5, 0, 0});
    mover->AddComponent<Scripts::Player>();
    if (auto skin = Resources::Load<Template>("CharacterSkins/Slime_3"))
        Instantiate(skin->Root(), mover->transform(), false)->transform()->SetLocalScale(Vector3(1.4f));
    else Shape("Ball", mover->transform(), PrimitiveType::Sphere, Lit(Color(1.0f, 0.45f, 0.25f)), {5, 0.7f, 0}, Vector3(1.4f));

    // A drone that trails the mover with a FollowCamera, hovering on the far side of it from the
    // chase camera (seen from both cameras).
    GameObject* drone =
        Shape("Drone", root, PrimitiveType::RoundedBox, Lit(Color(0.3f, 0.3f, 0.4f), 0.9f), {5, 2.4f, 2.6f}, {0.7f, 0.22f, 0.7f});
    Shape("Light", drone->transform(), PrimitiveType::Sphere, Lit(Color(1.0f, 0.3f, 0.3f)), {5, 2.53f, 2.6f}, Vector3(0.2f));
    auto* droneFollow = drone->AddComponent<Rig::FollowCamera>();
    droneFollow->target = mover->transform();
    droneFollow->followSmoothness = 2.0f;

    // The brain and its two virtual cameras: 0 the overview, 1 a chase camera on a follow rig.
    GameObject* brain = Child("CameraBrain", root);
    const Vector3 overview(0, 17, -15);
    Child("Overview", brain->transform())
        ->AddComponent<Rig::VirtualCamera>()
        ->transform()
        ->SetPositionAndRotation(overview, Looking(overview, {0, 0, 1}));
    GameObject* chaseRig = Child("ChaseRig", brain->transform());
    chaseRig->transform()->SetPosition({5, 0, 0});
    auto* chaseFollow = chaseRig->AddComponent<Rig::FollowCamera>();
    chaseFollow->target = mover->transform();
    chaseFollow->followSmoothness = 4.0f;
    const Vector3 chaseAt(5, 4.5f, -6.5f);
    Child("Chase", chaseRig->transform())
        ->AddComponent<Rig::VirtualCamera>()
        ->transform()
        ->SetPositionAndRotation(chaseAt, Looking(chaseAt, {5, 0.9f, 0}));
    brain->AddComponent<Rig::CameraBrain>();

    auto* director = Child("Director", root)->AddComponent<CameraDemoDirector>();
    director->root = root;
    director->clip = std::const_pointer_cast<AudioClip>(AudioClip::LoadResource("Sounds/Booster"));
    scene->SetActive(true);
}

}  // namespace

SLURP_DEMO("camera", "the core's camera rig: a brain blending between an overview and a chase camera, a follow camera",
           BuildCameraDemo);

}  // namespace Slurp::App
