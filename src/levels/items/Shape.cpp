/*
 * Fills in an object's mesh and material from authored values when it wakes, drawing on a cache
 * that lives as long as the engine run. Awake settles the mesh first, then replaces it with a
 * retiled copy if the shape is textured, and picks the material last; one quality test decides
 * both texture steps, so tiled UVs and texture go together. SharedMaterial also serves callers
 * outside this class, which then draw from the same cache.
 */
#include "levels/items/Shape.h"

#include <cstdio>
#include <map>
#include <string>
#include <tuple>

#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/System.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/Texture.h"

namespace Generation {

namespace {
// Materials of one engine run, keyed by colour and surface values (dies with the Runtime).
class ShapeMaterials : public Engine::System {
public:
    using Key = std::tuple<float, float, float, float, float, float, std::string>;
    // Floats are compared exactly, so colours that differ only slightly still get separate
    // materials.
    std::map<Key, std::shared_ptr<Engine::Material>> materials;
    // Kept apart from the materials so that several colours wearing one texture share a single
    // copy of it.
    std::map<std::string, std::shared_ptr<Engine::Texture>> textures;  // repeating, mipmapped copies
};
}  // namespace

void Shape::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "primitive", primitive);
    Engine::Field(v, "color", color);
    Engine::Field(v, "glossiness", glossiness);
    Engine::Field(v, "rimStrength", rimStrength);
    Engine::Field(v, "texture", texture);
    Engine::Field(v, "tile", tile);
}

// The returned material is the cached one itself, so changing it changes every object that wears
// it. Alpha below 1 selects the transparent shader: 0.55 blends, 1.0 is drawn lit.
std::shared_ptr<Engine::Material> Shape::SharedMaterial(const Engine::Color& c, float gloss, float rim,
                                                        const std::string& texture) {
    ShapeMaterials& shapes = Engine::Runtime::Current()->GetSystem<ShapeMaterials>();
    auto& cache = shapes.materials;
    ShapeMaterials::Key key{c.r, c.g, c.b, c.a, gloss, rim, texture};
    auto it = cache.find(key);
    if (it != cache.end()) return it->second;
    char name[48];
    // Only a label, rounded to two decimals; the lookup uses the full key.
    std::snprintf(name, sizeof name, "Shape %.2f %.2f %.2f", c.r, c.g, c.b);
    auto material =
        std::make_shared<Engine::Material>(c.a < 1.0f ? Engine::ShaderKind::Transparent : Engine::ShaderKind::Lit, name);
    material->SetColor("_BaseColor", c);
    material->SetFloat("_Glossiness", gloss);
    material->SetFloat("_RimStrength", rim);
    if (!texture.empty()) {
        // A failed load leaves a null entry here, so the next new material with this path tries
        // the load again.
        std::shared_ptr<Engine::Texture>& map = shapes.textures[texture];
        if (!map)
            if (auto loaded = Engine::Resources::Load<Engine::Texture>(texture)) {
                // The settings below go on a copy, so the loaded resource keeps its own wrap and
                // filter for other users.
                map = std::make_shared<Engine::Texture>(*loaded);
                map->wrap = Engine::TextureWrap::Repeat;
                map->filter = Engine::TextureFilter::Linear;
                map->mipmaps = true;  // far floors and walls stay calm instead of shimmering
            }
        if (map) {
            material->SetTexture("_BaseMap", map);
        } else {
            Engine::Log::Warning("Shape texture not found: " + texture + " (drawn in its plain colour)");
        }
    }
    // Stored even when the texture was missing, so the warning comes once per key and not once per
    // object.
    cache.emplace(key, material);
    return material;
}

void Shape::Awake() {
    auto* filter = GetComponent<Engine::MeshFilter>();
    if (!filter) filter = gameObject()->AddComponent<Engine::MeshFilter>();
    if (!filter->sharedMesh) {
        filter->SetMesh(Engine::Primitives::Get(primitive));
        if (!filter->sharedMesh)
            Engine::Log::Error("Shape on \"" + Name() + "\": unknown primitive \"" + primitive + "\", drawn as a cube.");
        // A primitive name that yields no mesh still ends up visible, as a cube.
        if (!filter->sharedMesh) filter->SetMesh(Engine::Primitives::Get(Engine::PrimitiveType::Cube));
    }
    auto* renderer = GetComponent<Engine::MeshRenderer>();
    if (!renderer) renderer = gameObject()->AddComponent<Engine::MeshRenderer>();
    // Read once on waking; a later change of quality level does not alter this shape.
    const bool textured = !texture.empty() && Engine::QualitySettings::GetQualityLevel() > 0;
    // Scale is baked into the UVs here, so scaling the object afterwards stretches the texture
    // with it. A mesh that was set beforehand is replaced by its tiled copy too.
    if (textured && filter->sharedMesh)
        filter->SetMesh(WorldTiled(*filter->sharedMesh, transform()->LossyScale(), tile));
    if (!renderer->SharedMaterial())
        renderer->SetMaterial(SharedMaterial(color, glossiness, rimStrength, textured ? texture : std::string()));
}

// With scale 8 and tile 2, a vertex at local x 0.5 gets 0.5 * 8 / 2 = 2 and one at -0.5 gets -2:
// four repeats across the face. Only vertices, normals and indices are carried over from the
// source.
std::shared_ptr<Engine::Mesh> Shape::WorldTiled(const Engine::Mesh& mesh, const Engine::Vector3& scale, float tile) {
    auto out = std::make_shared<Engine::Mesh>(mesh.Name() + " (tiled)");
    out->vertices = mesh.vertices;
    out->normals = mesh.normals;
    out->indices = mesh.indices;
    out->uvs.resize(mesh.vertices.size());
    // A zero, tiny or negative tile would divide badly, so it counts as one unit per repeat.
    const float repeat = tile > 1e-4f ? 1.0f / tile : 1.0f;
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const Engine::Vector3 p = mesh.vertices[i] * scale * repeat;
        // The absolute value lets opposite faces share a projection; a vertex without a normal
        // counts as facing up.
        const Engine::Vector3 n = i < mesh.normals.size() ? glm::abs(mesh.normals[i]) : Engine::Vector3(0, 1, 0);
        // The largest normal component picks the plane; on a tie y wins over x, and x over z.
        if (n.y >= n.x && n.y >= n.z) out->uvs[i] = Engine::Vector2(p.x, p.z);
        else if (n.x >= n.z) out->uvs[i] = Engine::Vector2(p.z, p.y);
        else out->uvs[i] = Engine::Vector2(p.x, p.y);
    }
    out->MarkChanged();
    return out;
}

}  // namespace Generation

SLURP_COMPONENT(Generation::Shape, "Shape");
