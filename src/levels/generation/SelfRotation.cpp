/*
 * Turns the object about Y by Speed times the frame's duration, so the rate does not depend on the
 * frame rate.
 */
#include "levels/generation/SelfRotation.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace Generation {

void SelfRotation::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "Speed", Speed);
}

void SelfRotation::Update() { transform()->Rotate(Engine::Vector3(0.0f, Speed * Engine::Time::DeltaTime(), 0.0f)); }

}  // namespace Generation

SLURP_COMPONENT(Generation::SelfRotation, "SelfRotation");
