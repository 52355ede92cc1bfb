/*
 * Builds the objects a rendering test needs: a lit material of a given base colour, a primitive
 * mesh placed in the world, and a camera. Shapes and cameras each get a fresh GameObject, and the
 * caller receives the renderer or camera component rather than the object, ready for further
 * set-up.
 */
#pragma once
// Small builders shared by the rendering tests.
#include <memory>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"

namespace Slurp::Test {

inline std::shared_ptr<Engine::Material> LitMaterial(const Engine::Color& c) {
    auto m = std::make_shared<Engine::Material>(Engine::ShaderKind::Lit, "Test");
    m->SetColor("_BaseColor", c);
    return m;
}

inline Engine::MeshRenderer* MakeShape(Engine::PrimitiveType type, std::shared_ptr<Engine::Material> mat,
                                       const Engine::Vector3& pos) {
    auto* g = Engine::GameObject::Create("Shape");
    g->transform()->SetPosition(pos);
    g->AddComponent<Engine::MeshFilter>()->SetMesh(Engine::Primitives::Get(type));
    auto* r = g->AddComponent<Engine::MeshRenderer>();
    // The parameter is this function's own copy of the pointer, so moving it on leaves an lvalue
    // the caller passed intact.
    r->SetSharedMaterial(std::move(mat));
    return r;
}

// A camera at `pos` looking along +Z (world forward) unless rotated afterwards.
inline Engine::Camera* MakeCamera(const Engine::Vector3& pos, const char* tag = "MainCamera") {
    auto* g = Engine::GameObject::Create("Camera");
    g->SetTag(tag);
    g->transform()->SetPosition(pos);
    return g->AddComponent<Engine::Camera>();
}

}  // namespace Slurp::Test
