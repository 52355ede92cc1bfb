#include "shop/Rotator.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Gameplay {

SLURP_COMPONENT(Rotator, "Rotator");

void Rotator::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "rotationSpeed", rotationSpeed);
}

void Rotator::Update() {
    // Wrapped so that a preview left open for hours keeps its float precision.
    _currentRotation = std::fmod(_currentRotation - Engine::Time::DeltaTime() * rotationSpeed, 360.0f);
    transform()->SetEulerAngles({0.0f, _currentRotation, 0.0f});
}

void Rotator::ResetRotation() {
    _currentRotation = 0.0f;
    transform()->SetEulerAngles({0.0f, 0.0f, 0.0f});
}

}  // namespace Gameplay
