#pragma once
// A directional light shining along its object's +Z. The first enabled one lights the scene
// and casts the ground shadows.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

enum class LightShadows { None, Hard, Soft };

class Light : public Behaviour {
public:
    Color color{1.0f, 0.96f, 0.9f, 1};
    float intensity = 0.9f;
    LightShadows shadows = LightShadows::Soft;
    float shadowStrength = 0.55f;  // 0 = no darkening, 1 = black
    float shadowDistance = 40;     // world units from the camera that receive shadows

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    Vector3 Direction() const;  // unit, world space, where the light travels

    int registryIndex = -1;
};

}  // namespace Engine
