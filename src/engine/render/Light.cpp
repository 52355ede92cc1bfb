/*
 * Describes a light's authored fields to a visitor and keeps the light registered with the current
 * RenderSystem, if there is one, while it is enabled.
 */
#include "engine/render/Light.h"

#include "engine/core/Transform.h"
#include "engine/render/RenderSystem.h"

namespace Engine {

// Names and values pair up by position (Soft is 2), so a new LightShadows enumerator needs an
// entry in both arrays and a larger count.
template <>
struct EnumTraits<LightShadows> {
    static const EnumInfo* Info() {
        static const char* names[] = {"None", "Hard", "Soft"};
        static const int values[] = {0, 1, 2};
        static const EnumInfo info{names, values, 3};
        return &info;
    }
};

void Light::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Field(v, "color", color);
    Field(v, "intensity", intensity);
    Field(v, "shadows", shadows);
    Field(v, "shadowStrength", shadowStrength);
    Field(v, "shadowDistance", shadowDistance);
}

void Light::OnEnable() {
    if (auto* rs = RenderSystem::Current()) rs->Register(this);
}

void Light::OnDisable() {
    if (auto* rs = RenderSystem::Current()) rs->Unregister(this);
}

Vector3 Light::Direction() const { return Vec3::Normalized(transform()->Forward()); }

}  // namespace Engine

SLURP_COMPONENT(Engine::Light, "Light");
