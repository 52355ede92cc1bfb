/*
 * Finds the pattern generators under a level root, puts them in build order and runs them with one
 * pack folder; it also swaps the floor material. GeneratorsInBuildOrder is the shared step:
 * Generate here and the level spawner both use it, so they build in the same order.
 */
#include "levels/generation/Packs.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "levels/generation/PatternGenerator.h"

namespace Generation {

void Packs::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "itemFolder", itemFolder);
    Engine::Field(v, "floorRenderer", floorRenderer);
}

void Packs::UpdateFloor(std::shared_ptr<Engine::Material> material) {
    if (!floorRenderer) {
        Engine::Log::Warning("Packs on \"" + Name() + "\" has no floorRenderer: the floor material stays.");
        return;
    }
    floorRenderer->SetMaterial(std::move(material));
}

std::vector<PatternGenerator*> Packs::GeneratorsInBuildOrder(Engine::GameObject* root) {
    std::vector<PatternGenerator*> generators;
    if (!root) return generators;
    root->ForEachInTree([&](Engine::GameObject* g) { g->GetComponents(generators); }, false);
    // Stable sorting keeps tree order among equal levels: generators found with levels 2, 1, 2 run
    // as second, first, third.
    std::stable_sort(generators.begin(), generators.end(),
                     [](const PatternGenerator* a, const PatternGenerator* b) { return a->level < b->level; });
    return generators;
}

void Packs::Generate() {
    std::string folder = PackName(itemFolder);
    for (PatternGenerator* generator : GeneratorsInBuildOrder(gameObject())) generator->Generate(folder);
}

void Packs::Clear() {
    for (PatternGenerator* generator : Engine::FindObjectsOfType<PatternGenerator>(true)) generator->Clear();
}

}  // namespace Generation

SLURP_COMPONENT(Generation::Packs, "Packs");
