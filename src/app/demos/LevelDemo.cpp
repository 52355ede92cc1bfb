// `slurp --demo level N`: level N (1..20, default 1) built from its template with the Sushi
// pack, as the game builds it, seen from above at an angle that takes in the whole floor. The
// items settle under physics, hopping circles hop, spinning groups turn and trains circulate.
// No slime, HUD or timer: this is a look at the content.
#include <algorithm>
#include <charconv>
#include <string>

#include "app/Demos.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/RenderSystem.h"
#include "levels/generation/PackType.h"
#include "levels/generation/Packs.h"
#include "levels/generation/PatternGenerator.h"

namespace Slurp::App {

namespace {

using namespace Engine;

int LevelFromArgument() {
    const std::string& a = DemoRegistry::Argument();
    int n = 1;
    if (a.empty()) return n;
    auto [p, ec] = std::from_chars(a.data(), a.data() + a.size(), n);
    if (ec != std::errc() || p != a.data() + a.size() || n < 1) {
        Log::Warning("level demo: \"" + a + "\" is not a level number; showing level 1");
        return 1;
    }
    return n;
}

// Half the width of the playable area in world units: the floor mesh covers 5 x 5 local units
// and its walls take the outer unit on every side, leaving 1..4.
float PlayableHalfWidth(GameObject* level) {
    Transform* floor = level->transform()->Find("Floor");
    return floor ? 1.5f * std::max(floor->LossyScale().x, floor->LossyScale().z) : 6.0f;
}

// Pitched down 55 degrees, far enough back that the playable area's width fits the portrait view.
void AddCameraAndLight(float half) {
    GameObject* sun = GameObject::Create("Directional Light");
    sun->transform()->SetEulerAngles({50, -30, 0});
    sun->AddComponent<Light>();
    GameObject* cam = GameObject::Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<Camera>();
    camera->fieldOfView = 55;
    camera->clearColor = Color(0.50f, 0.83f, 0.94f, 1);
    Quaternion turn = Quat::Euler(55, 0, 0);
    float distance = half * 3.4f;
    cam->transform()->SetPositionAndRotation(-(turn * Vec3::Forward) * distance, turn);
    RenderEnvironment& env = RenderSystem::Current()->Environment();
    env.fogColor = camera->clearColor;
    env.fogStart = distance * 1.6f;
    env.fogEnd = distance * 3.0f;
}

void BuildLevel() {
    int n = LevelFromArgument();
    std::string path = "Levels/Level" + std::to_string(n);
    auto level = Resources::Load<Template>(path);
    if (!level || !level->Root()) {
        Log::Error("level demo: no level template at \"" + path + "\"");
        AddCameraAndLight(6);
        return;
    }
    GameObject* root = Instantiate(level->Root(), nullptr, false);
    for (Generation::PatternGenerator* g : Generation::Packs::GeneratorsInBuildOrder(root))
        g->Generate(Generation::PackName(Generation::PackType::Sushi));
    AddCameraAndLight(PlayableHalfWidth(root));
}

}  // namespace

SLURP_DEMO("level", "a level (--demo level N) built with the Sushi pack, seen from above", BuildLevel);

}  // namespace Slurp::App
