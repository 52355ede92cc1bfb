#pragma once
// On the root of every level template: the floor's renderer and the pack used while authoring.
// Generate() runs the generators below it exactly as the level spawner does.
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "levels/generation/PackType.h"

namespace Engine {
class Material;
class MeshRenderer;
}  // namespace Engine

namespace Generation {

class PatternGenerator;

class Packs : public Engine::Behaviour {
public:
    PackType itemFolder = PackType::Test;
    Engine::Ref<Engine::MeshRenderer> floorRenderer;

    void VisitFields(Engine::FieldVisitor& v) override;

    // Replaces the floor's material; nothing (and a warning) without a floor renderer.
    void UpdateFloor(std::shared_ptr<Engine::Material> material);
    // Runs every generator under this object with the authored pack.
    void Generate();
    // Destroys now every generated item of every generator in the loaded scenes.
    static void Clear();

    // The active generators under `root` (itself included), depth first, stably sorted by level:
    // the order in which a level is built.
    static std::vector<PatternGenerator*> GeneratorsInBuildOrder(Engine::GameObject* root);
};

}  // namespace Generation
