#pragma once
// Procedural meshes with normals and UVs, unit sized and centred on the origin (the plane lies in
// XZ, facing +Y). Each shape is built once and shared; callers must not edit the shared meshes.
// Tessellation is modest (a few hundred triangles) since thousands of items share the screen.
#include <memory>
#include <string>

#include "engine/render/Mesh.h"

namespace Engine {

enum class PrimitiveType { Cube, Sphere, Cylinder, Capsule, Cone, Plane, RoundedBox, Quad };

class Primitives {
public:
    // The shared mesh of a shape.
    static std::shared_ptr<Mesh> Get(PrimitiveType type);
    // By name ("Cube", "Sphere", ..., case-sensitive); null with an error for an unknown name.
    static std::shared_ptr<Mesh> Get(const std::string& name);

    // Builders (new meshes every call). Sizes in world units.
    static std::shared_ptr<Mesh> Cube(float size = 1.0f);
    static std::shared_ptr<Mesh> Sphere(float radius = 0.5f, int segments = 20, int rings = 12);
    static std::shared_ptr<Mesh> Cylinder(float radius = 0.5f, float height = 2.0f, int segments = 20);
    // A cylinder with flat fan caps: the fewest triangles for its segments (a stand-in's shape).
    static std::shared_ptr<Mesh> Prism(float radius = 0.5f, float height = 2.0f, int segments = 6);
    static std::shared_ptr<Mesh> Capsule(float radius = 0.5f, float height = 2.0f, int segments = 20, int rings = 5);
    static std::shared_ptr<Mesh> Cone(float radius = 0.5f, float height = 1.0f, int segments = 20);
    // 10 x 10 units, `divisions` quads per side.
    static std::shared_ptr<Mesh> Plane(float size = 10.0f, int divisions = 10);
    // A box of `size` whose edges are rounded with `radius`.
    static std::shared_ptr<Mesh> RoundedBox(const Vector3& size = Vector3(1.0f), float radius = 0.15f, int steps = 3);
    // A unit quad in XY facing -Z (towards a default camera).
    static std::shared_ptr<Mesh> Quad(float size = 1.0f);
};

}  // namespace Engine
