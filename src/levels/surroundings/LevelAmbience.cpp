/*
 * Writes a level's authored sky, ambient and haze values into the main camera and the render
 * environment, once at the start and again every late update, because the haze distances follow
 * the camera's height. The environment is shared state, so it is reset when the component is
 * destroyed.
 */
#include "levels/surroundings/LevelAmbience.h"

#include <algorithm>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"

namespace Generation {

namespace {
constexpr float MinHeight = 1.0f;  // a camera on the floor still sees some way
}

void LevelAmbience::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "skyColor", skyColor);
    Engine::Field(v, "fogNear", fogNear);
    Engine::Field(v, "fogFar", fogFar);
    Engine::Field(v, "ambientSky", ambientSky);
    Engine::Field(v, "ambientGround", ambientGround);
    Engine::Field(v, "gradient", gradient);
    Engine::Field(v, "skyTop", skyTop);
    Engine::Field(v, "skyLow", skyLow);
}

void LevelAmbience::Start() { Apply(); }

void LevelAmbience::LateUpdate() { Apply(); }

void LevelAmbience::Apply() {
    auto* render = Engine::RenderSystem::Current();
    Engine::Camera* camera = Engine::Camera::Main();
    // Without a renderer or main camera nothing is written; the next LateUpdate tries again.
    if (!render || !camera) return;
    camera->clearColor = skyColor;
    Engine::RenderEnvironment& env = render->Environment();
    env.fogColor = skyColor;
    env.ambientSky = ambientSky;
    env.ambientGround = ambientGround;
    env.gradient = gradient;
    env.skyTop = skyTop;
    env.skyLow = skyLow;
    // With the default factors a camera at height 10 gets haze from 22 to 60.
    const float h = std::max(MinHeight, camera->transform()->Position().y);
    env.fogStart = fogNear * h;
    // Keeps the end beyond the start even if fogFar is authored too small: near 3 and far 2 end at
    // 3.1 heights.
    env.fogEnd = std::max(fogFar, fogNear + 0.1f) * h;
    _applied = true;
}

void LevelAmbience::OnDestroy() {
    // An ambience that never applied must not wipe values it did not set.
    if (!_applied) return;
    if (auto* render = Engine::RenderSystem::Current()) render->Environment() = Engine::RenderEnvironment{};
}

}  // namespace Generation

SLURP_COMPONENT(Generation::LevelAmbience, "LevelAmbience");
