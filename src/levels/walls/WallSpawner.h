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
    // From the floor's centre to a wall's inner face, floor-local units (2.5 to the edge, less
    // the wall's thickness of 1).
    static constexpr float InnerHalfWidth = 1.5f;
    static constexpr float FloorWidth = 5.0f;  // edge to edge, floor-local units
    static constexpr Engine::Vector3 FloorCentre{2.5f, 0.0f, 2.5f};  // floor-local

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;

private:
    void SpawnWall(const Engine::Vector3& position, const Engine::Vector3& scale);
};

}  // namespace Generation
