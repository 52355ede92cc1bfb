#pragma once
// A turntable: every frame its object turns about the vertical axis by rotationSpeed degrees
// per second (a positive speed turns the negative way), with no tilt. The angle stays within
// (-360, 360).
#include "engine/core/Component.h"

namespace Gameplay {

class Rotator : public Engine::Behaviour {
public:
    float rotationSpeed = 30.0f;  // degrees per second, authored

    void VisitFields(Engine::FieldVisitor& v) override;
    void Update() override;
    void ResetRotation();
    float CurrentRotation() const { return _currentRotation; }

private:
    float _currentRotation{};
};

}  // namespace Gameplay
