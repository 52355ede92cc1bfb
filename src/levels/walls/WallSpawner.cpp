/*
 * On Awake, moves the floor so that its middle lies over the origin, then instantiates four walls
 * as its children and hides them. Without a usable wall template the floor is still centred, but
 * an error is logged and no wall is made.
 */
#include "levels/walls/WallSpawner.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Renderer.h"

namespace Generation {

using Engine::Vector3;

void WallSpawner::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "wallTemplate", wallTemplate);
    Engine::Field(v, "wallHeight", wallHeight);
}

void WallSpawner::Awake() {
    Engine::Transform* t = transform();
    const Vector3 s = t->LocalScale();
    // The mesh's middle is at local 2.5, so a scale of 4 moves the floor to -10 and it spans -10
    // to 10. This relies on an unrotated floor whose parent adds no scale.
    t->SetPosition(Vector3(-2.5f * s.x, 0.0f, -2.5f * s.z));
    if (!wallTemplate || !wallTemplate->Root()) {
        Engine::Log::Error("WallSpawner on \"" + Name() + "\" has no wallTemplate: the level has no walls.");
        return;
    }
    const float y0 = t->Position().y;
    const float h = wallHeight;
    // A centre at 0.5 with thickness 1 covers local 0 to 1, and half the height lifts the wall's
    // base to y0.
    SpawnWall(Vector3(2.5f, y0 + h / 2.0f, 0.5f), Vector3(5.0f, h, 1.0f));
    SpawnWall(Vector3(2.5f, y0 + h / 2.0f, 4.5f), Vector3(5.0f, h, 1.0f));
    SpawnWall(Vector3(0.5f, y0 + h / 2.0f, 2.5f), Vector3(1.0f, h, 5.0f));
    SpawnWall(Vector3(4.5f, y0 + h / 2.0f, 2.5f), Vector3(1.0f, h, 5.0f));
}

void WallSpawner::SpawnWall(const Vector3& position, const Vector3& scale) {
    Engine::GameObject* wall = Engine::Instantiate(wallTemplate->Root(), transform(), false);
    if (!wall) return;
    wall->transform()->SetLocalScale(scale);
    wall->transform()->SetLocalPosition(position);
    if (auto* renderer = wall->GetComponent<Engine::Renderer>()) renderer->SetEnabled(false);
}

}  // namespace Generation

SLURP_COMPONENT(Generation::WallSpawner, "WallSpawner");
