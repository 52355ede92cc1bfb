/*
 * On Awake, makes sure the object has a mesh filter and a mesh renderer, then fills in whichever
 * of mesh and material is still unset. Materials come from a cache held by a Runtime system, so
 * shapes with equal values receive the same material, and a change to it shows on all of them.
 */
#include "levels/items/Shape.h"

#include <cstdio>
#include <map>
#include <tuple>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/System.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace Generation {

namespace {
// Materials of one engine run, keyed by colour and surface values (dies with the Runtime).
class ShapeMaterials : public Engine::System {
public:
    using Key = std::tuple<float, float, float, float, float, float>;
    // Floats are compared exactly, so a tiny difference in one value makes a separate material.
    std::map<Key, std::shared_ptr<Engine::Material>> materials;
};
}  // namespace

void Shape::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "primitive", primitive);
    Engine::Field(v, "color", color);
    Engine::Field(v, "glossiness", glossiness);
    Engine::Field(v, "rimStrength", rimStrength);
}

// Needs a current Runtime, since the cache lives in one of its systems.
std::shared_ptr<Engine::Material> Shape::SharedMaterial(const Engine::Color& c, float gloss, float rim) {
    auto& cache = Engine::Runtime::Current()->GetSystem<ShapeMaterials>().materials;
    ShapeMaterials::Key key{c.r, c.g, c.b, c.a, gloss, rim};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    char name[48];
    std::snprintf(name, sizeof name, "Shape %.2f %.2f %.2f", c.r, c.g, c.b);
    // Alpha below 1 selects the transparent shader. The name leaves out alpha, gloss and rim, so
    // different materials can carry the same name; only the key tells them apart.
    auto material =
        std::make_shared<Engine::Material>(c.a < 1.0f ? Engine::ShaderKind::Transparent : Engine::ShaderKind::Lit, name);
    material->SetColor("_BaseColor", c);
    material->SetFloat("_Glossiness", gloss);
    material->SetFloat("_RimStrength", rim);
    cache.emplace(key, material);
    return material;
}

void Shape::Awake() {
    auto* filter = GetComponent<Engine::MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<Engine::MeshFilter>();
    if (!filter->sharedMesh) {
        // An unknown name leaves the mesh unset, which the next two checks use to log the error
        // and then fall back to the cube.
        filter->SetMesh(Engine::Primitives::Get(primitive));
        if (!filter->sharedMesh)
            Engine::Log::Error("Shape on \"" + Name() + "\": unknown primitive \"" + primitive + "\", drawn as a cube.");
        if (!filter->sharedMesh) filter->SetMesh(Engine::Primitives::Get(Engine::PrimitiveType::Cube));
    }
    auto* renderer = GetComponent<Engine::MeshRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<Engine::MeshRenderer>();
    if (!renderer->SharedMaterial()) renderer->SetMaterial(SharedMaterial(color, glossiness, rimStrength));
}

}  // namespace Generation

SLURP_COMPONENT(Generation::Shape, "Shape");
