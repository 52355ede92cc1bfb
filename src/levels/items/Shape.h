#pragma once
// Gives its object a primitive mesh and a flat-coloured lit material when it wakes, so that item,
// floor and wall templates can be written as plain data. The MeshFilter and MeshRenderer are
// declared in the template (others may reference the renderer); Shape only fills them in, and
// leaves a mesh or material that is already set alone. Materials are shared per colour and
// glossiness for the whole engine run, so items of one colour draw together.
//
// A shape may wear a surface texture ("Textures/Wood"): a light grey tile its colour multiplies,
// laid on in world units (`tile` metres a repeat, whatever the object's scale) by projecting
// each face onto its main plane, so a long floor shows many planks, not one stretched. Such a
// shape gets a mesh of its own; at the lowest quality level it stays a plain colour.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class Material;
class Mesh;
}

namespace Generation {

class Shape : public Engine::Behaviour {
public:
    // Authored.
    std::string primitive = "Cube";  // Cube, Sphere, Cylinder, Capsule, Cone, Plane, RoundedBox, Quad
    Engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float glossiness = 0.5f;    // 0..1, size of the soft highlight
    float rimStrength = 0.35f;  // 0..1
    std::string texture;        // resource path of a surface texture; empty: plain colour
    float tile = 2.0f;          // metres one repeat of the texture covers

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;

    // The shared material of a colour (made on first use, kept for the engine run).
    static std::shared_ptr<Engine::Material> SharedMaterial(const Engine::Color& color, float glossiness, float rimStrength,
                                                            const std::string& texture = {});
    // A copy of `mesh` whose UVs are its faces' positions at `scale`, in repeats of `tile` metres.
    static std::shared_ptr<Engine::Mesh> WorldTiled(const Engine::Mesh& mesh, const Engine::Vector3& scale, float tile);
};

}  // namespace Generation
