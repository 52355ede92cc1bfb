#pragma once
// On a level's floor object (a mesh covering local x and z from 0 to 5): centres the floor on
// the world origin and fences it with four invisible walls, built as children so that they
// scale with it. Each wall is one local unit thick, just inside the floor's edge.
#include <memory>

#include "engine/assets/Template.h"
#include "engine/core/Component.h"

namespace Generation {

class WallSpawner : public Engine::Behaviour {
public:
    std::shared_ptr<const Engine::Template> wallTemplate;  // a unit box with a collider and a renderer
    float wallHeight = 5.0f;                               // floor-local units

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;

private:
    void SpawnWall(const Engine::Vector3& position, const Engine::Vector3& scale);
};

}  // namespace Generation
