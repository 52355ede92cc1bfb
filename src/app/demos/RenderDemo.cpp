// `slurp --demo render`: every rendering feature in one scene, as a manual check and a showcase.
// Lit shapes with soft shading and rim light, outlines, emission, a squashing slime, particles,
// ground shadows, a few hundred instanced items and a render texture shown on a screen.
#include <memory>

#include "app/Demos.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"

namespace Slurp::App {

namespace {

using namespace Engine;

std::shared_ptr<Material> Lit(const Color& c) {
    auto m = std::make_shared<Material>(ShaderKind::Lit, "DemoLit");
    m->SetColor("_BaseColor", c);
    return m;
}

GameObject* Shape(const char* name, PrimitiveType type, const std::shared_ptr<Material>& mat, const Vector3& pos,
                  const Vector3& scale = Vector3(1.0f)) {
    GameObject* g = GameObject::Create(name);
    g->transform()->SetPosition(pos);
    g->transform()->SetLocalScale(scale);
    g->AddComponent<MeshFilter>()->SetMesh(Primitives::Get(type));
    g->AddComponent<MeshRenderer>()->SetSharedMaterial(mat);
    return g;
}

// Moves the demo: the slime squashes and wobbles, the showcase shapes turn, the emission pulses.
class RenderDemoMotion : public Behaviour {
public:
    SkinnedMeshRenderer* slime = nullptr;
    std::vector<Transform*> spinners;
    Material* glowing = nullptr;

    void Update() override {
        float t = static_cast<float>(Time::TimeSinceStart());
        if (slime) {
            slime->deform.squash = 0.22f * std::sin(t * 4.0f) + 0.05f;
            slime->deform.stretch = 0.12f * std::max(0.0f, std::sin(t * 2.0f + 1.0f));
            slime->deform.stretchDirection = Vector3(0, 0, 1);
        }
        for (size_t i = 0; i < spinners.size(); ++i) spinners[i]->SetLocalEulerAngles({15.0f, t * 40.0f + i * 45.0f, 0.0f});
        if (glowing) {
            float k = 0.5f + 0.5f * std::sin(t * 3.0f);
            glowing->SetColor("_EmissionColor", Color(1.0f * k, 0.45f * k, 0.1f * k, 1));
        }
    }
};

void BuildRenderDemo() {
    RandomStream rnd(7);
    // Camera: behind and above, looking down at the slime like the game does.
    GameObject* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform()->SetPosition({0, 11, -12});
    camObj->transform()->SetEulerAngles({40, 0, 0});
    auto* cam = camObj->AddComponent<Camera>();
    cam->fieldOfView = 55;
    cam->clearColor = Color(0.55f, 0.80f, 0.97f, 1);
    RenderSystem::Current()->Environment().fogColor = cam->clearColor;
    RenderSystem::Current()->Environment().fogStart = 25;
    RenderSystem::Current()->Environment().fogEnd = 60;

    GameObject* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -35, 0});
    sun->AddComponent<Light>();

    Shape("Floor", PrimitiveType::Plane, Lit(Color(1.0f, 0.80f, 0.62f)), {0, 0, 0}, {6, 1, 6})
        ->GetComponent<MeshRenderer>()
        ->castShadows = false;

    // A few hundred small items: eight meshes, eight pastel materials, drawn instanced.
    const PrimitiveType kinds[8] = {PrimitiveType::Cube,    PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                    PrimitiveType::Capsule, PrimitiveType::Cone,   PrimitiveType::RoundedBox,
                                    PrimitiveType::Sphere,  PrimitiveType::Cube};
    const Color palette[8] = {{1.0f, 0.55f, 0.6f}, {0.5f, 0.8f, 1.0f}, {1.0f, 0.85f, 0.35f},  {0.6f, 0.9f, 0.55f},
                              {0.8f, 0.6f, 1.0f},  {1.0f, 0.7f, 0.4f}, {0.45f, 0.95f, 0.85f}, {1.0f, 1.0f, 1.0f}};
    std::shared_ptr<Material> mats[8];
    for (int i = 0; i < 8; ++i) mats[i] = Lit(palette[i]);
    for (int i = 0; i < 400; ++i) {
        int k = i % 8;
        Vector3 p(rnd.Range(-22.0f, 22.0f), 0, rnd.Range(-8.0f, 28.0f));
        if (glm::length(Vector2(p.x, p.z - 3)) < 5.5f) continue;  // keep the middle free for the showcase
        float s = rnd.Range(0.5f, 1.1f);
        p.y = s * (kinds[k] == PrimitiveType::Cylinder || kinds[k] == PrimitiveType::Capsule ? 1.0f : 0.5f);
        GameObject* g = Shape("Item", kinds[k], mats[k], p, Vector3(s));
        g->transform()->SetEulerAngles({0, rnd.Range(0.0f, 360.0f), 0});
    }

    auto* motion = GameObject::Create("Demo Motion")->AddComponent<RenderDemoMotion>();

    // The slime: a deformable blob with a soft rim.
    GameObject* slime = GameObject::Create("Slime");
    slime->transform()->SetPosition({0, 0.0f, 2});
    slime->transform()->SetLocalScale({2.2f, 2.0f, 2.2f});
    auto* skin = slime->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = Primitives::Sphere(0.5f, 40, 24);
    // Sitting on the ground: the sphere's base at y = 0.
    for (auto& v : skin->sharedMesh->vertices) v.y += 0.5f;
    skin->sharedMesh->MarkChanged();
    auto slimeMat = Lit(Color(0.35f, 0.85f, 0.45f));
    slimeMat->SetFloat("_RimStrength", 0.6f);
    slimeMat->SetFloat("_Glossiness", 0.85f);
    skin->SetSharedMaterial(slimeMat);
    skin->deform.wobbleAmplitude = 0.025f;
    skin->deform.wobbleFrequency = 1.5f;
    motion->slime = skin;

    // Showcase: an outlined box (what the slime can eat), a glowing cone, a turning capsule.
    auto outlined = Lit(Color(1.0f, 0.78f, 0.3f));
    outlined->SetFloat("_OutlineWidth", 8.0f);
    outlined->SetColor("_OutlineColor", Color(0.35f, 0.1f, 0.45f, 1));
    GameObject* box = Shape("Outlined", PrimitiveType::RoundedBox, outlined, {-3.2f, 0.8f, 3.5f}, Vector3(1.4f));
    motion->spinners.push_back(box->transform());
    auto glow = Lit(Color(0.95f, 0.4f, 0.3f));
    glow->EnableKeyword("_EMISSION");
    GameObject* cone = Shape("Glowing", PrimitiveType::Cone, glow, {3.2f, 0.8f, 3.5f}, Vector3(1.4f, 1.6f, 1.4f));
    motion->glowing = glow.get();
    GameObject* capsule = Shape("Capsule", PrimitiveType::Capsule, Lit(Color(0.55f, 0.6f, 1.0f)), {0, 1.3f, 6.5f}, Vector3(0.9f));
    motion->spinners.push_back(capsule->transform());
    (void)cone;

    // Particles: a looping fountain of bright drops beside the slime, and sparkles by the cone.
    GameObject* fountain = GameObject::Create("Fountain");
    fountain->transform()->SetPosition({-1.8f, 0.3f, 0.5f});
    auto* ps = fountain->AddComponent<ParticleSystem>();
    ps->looping = true;
    ps->rateOverTime = 90;
    ps->startSpeed = 5;
    ps->speedRandomness = 0.4f;
    ps->spreadAngle = 18;
    ps->gravityModifier = 0.8f;
    ps->startLifetime = 1.1f;
    ps->startSize = 0.28f;
    ps->sizeRandomness = 0.5f;
    ps->startColor = Color(0.4f, 0.85f, 1.0f, 0.95f);
    ps->endColor = Color(1, 1, 1, 0);
    ps->endSize = 0.4f;
    ps->Play();
    GameObject* sparks = GameObject::Create("Sparks");
    sparks->transform()->SetPosition({3.2f, 2.2f, 3.5f});
    auto* sp = sparks->AddComponent<ParticleSystem>();
    sp->looping = true;
    sp->rateOverTime = 25;
    sp->bursts = {{0.0f, 20}};
    sp->startSpeed = 1.5f;
    sp->spreadAngle = 180;
    sp->startLifetime = 0.9f;
    sp->startSize = 0.22f;
    sp->startColor = Color(1.0f, 0.9f, 0.4f, 1);
    sp->Play();

    // A render texture: a second camera films the slime from the front; a screen on a post shows it.
    auto rt = std::make_shared<RenderTexture>(256, 256);
    GameObject* rtCam = GameObject::Create("Slime Cam");
    rtCam->transform()->SetPosition({0, 1.6f, 6.5f});
    rtCam->transform()->LookAt({0, 0.9f, 2});
    auto* c2 = rtCam->AddComponent<Camera>();
    c2->targetTexture = rt;
    c2->clearColor = Color(1.0f, 0.75f, 0.85f, 1);
    c2->fieldOfView = 40;
    auto screenMat = std::make_shared<Material>(ShaderKind::Unlit, "Screen");
    screenMat->SetTexture("_BaseMap", rt);
    GameObject* screen = Shape("Screen", PrimitiveType::Quad, screenMat, {4.2f, 3.0f, 9}, {3, 3, 1});
    screen->transform()->SetEulerAngles({-15, 20, 0});
    screen->GetComponent<MeshRenderer>()->castShadows = false;
    Shape("Frame", PrimitiveType::RoundedBox, Lit(Color(1, 1, 1)), {4.25f, 3.0f, 9.12f}, {3.3f, 3.3f, 0.15f})
        ->transform()
        ->SetEulerAngles({-15, 20, 0});
    Shape("Post", PrimitiveType::Cylinder, Lit(Color(1, 1, 1)), {4.6f, 0.8f, 10}, {0.25f, 0.8f, 0.25f});
}

}  // namespace

SLURP_DEMO("render", "lit shapes, outline, emission, slime, particles, shadows, instancing, render texture", BuildRenderDemo);

}  // namespace Slurp::App
