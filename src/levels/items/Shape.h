#pragma once
// Gives its object a primitive mesh and a flat-coloured lit material when it wakes, so that item,
// floor and wall templates can be written as plain data. The MeshFilter and MeshRenderer are
// declared in the template (others may reference the renderer); Shape only fills them in, and
// leaves a mesh or material that is already set alone. Materials are shared per colour and
// glossiness for the whole engine run, so items of one colour draw together.
#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class Material;
}

namespace Generation {

class Shape : public Engine::Behaviour {
public:
    // Authored.
    std::string primitive = "Cube";  // Cube, Sphere, Cylinder, Capsule, Cone, Plane, RoundedBox, Quad
    Engine::Color color{1.0f, 1.0f, 1.0f, 1.0f};
    float glossiness = 0.5f;    // 0..1, size of the soft highlight
    float rimStrength = 0.35f;  // 0..1

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;

    // The shared material of a colour (made on first use, kept for the engine run).
    static std::shared_ptr<Engine::Material> SharedMaterial(const Engine::Color& color, float glossiness, float rimStrength);
};

}  // namespace Generation
