#include "levels/items/ContactShadow.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "levels/items/Shape.h"

namespace Generation {

namespace {
constexpr float FloorTop = 0.0f;  // every level's floor is centred on the origin, its top at 0
const char* const PatchTexture = "Textures/ContactShadow";
}  // namespace

void ContactShadow::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "size", size);
    Engine::Field(v, "bottom", bottom);
    Engine::Field(v, "spread", spread);
    Engine::Field(v, "strength", strength);
}

std::shared_ptr<Engine::Material> ContactShadow::PatchMaterial(float strength) {
    // Black, so lighting adds nothing and the haze still covers it far away; the texture's alpha
    // (zero all round its edge) shapes it.
    return Shape::SharedMaterial(Engine::Color(0.0f, 0.0f, 0.0f, std::clamp(strength, 0.0f, 0.99f)), 0.0f, 0.0f, PatchTexture);
}

void ContactShadow::Awake() {
    if (!(size.x > 0.0f && size.y > 0.0f) || !std::isfinite(size.x) || !std::isfinite(size.y)) {
        Engine::Log::Warning("ContactShadow on \"" + Name() + "\": size is not a footprint; no patch under it.");
        return;
    }
    Engine::GameObject* patch = Engine::GameObject::Create("ContactShadow", gameObject()->GetScene());
    patch->transform()->SetParent(transform(), false);
    patch->SetLayer(gameObject()->Layer());
    auto* filter = patch->AddComponent<Engine::MeshFilter>();
    filter->SetMesh(Engine::Primitives::Get(Engine::PrimitiveType::Quad));
    auto* renderer = patch->AddComponent<Engine::MeshRenderer>();
    renderer->castShadows = false;
    renderer->SetMaterial(PatchMaterial(strength));
    patch->transform()->SetLocalScale(Engine::Vector3(size.x * spread, size.y * spread, 1.0f));
    _patch = patch->transform();
    Place();
}

void ContactShadow::LateUpdate() {
    if (_patch && transform()->WorldVersion() != _seen) Place();
}

// Flat on the floor under the footprint's middle, turned with the item's heading; smaller the
// higher the item's bottom is above the floor (to 40 % at two footprints up).
void ContactShadow::Place() {
    Engine::Transform* t = transform();
    _seen = t->WorldVersion();
    const Engine::Vector3 foot = t->TransformPoint(Engine::Vector3(0.0f, bottom, 0.0f));
    Engine::Vector3 heading = t->Forward();
    heading.y = 0.0f;
    if (glm::dot(heading, heading) < 1e-6f) heading = t->Up() * -1.0f, heading.y = 0.0f;
    if (glm::dot(heading, heading) < 1e-6f) heading = Engine::Vec3::Forward;
    const Engine::Quaternion flat = Engine::Quat::LookRotation(heading) * Engine::Quat::Euler(90.0f, 0.0f, 0.0f);
    const float across = std::max(size.x, size.y) * t->LossyScale().x;
    const float height = std::max(0.0f, foot.y - FloorTop);
    const float shrink = std::clamp(1.0f - 0.3f * height / std::max(across, 1e-3f), 0.4f, 1.0f);
    _patch->SetPositionAndRotation(Engine::Vector3(foot.x, FloorTop + Lift, foot.z), flat);
    _patch->SetLocalScale(Engine::Vector3(size.x * spread * shrink, size.y * spread * shrink, 1.0f));
}

}  // namespace Generation

SLURP_COMPONENT(Generation::ContactShadow, "ContactShadow");
