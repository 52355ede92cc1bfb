#include "hud/player/ParticleTextEffect.h"

#include "engine/core/Transform.h"

namespace UI {

SLURP_COMPONENT(ParticleTextEffect, "ParticleTextEffect");

void ParticleTextEffect::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "text", text);
    Engine::Field(v, "rotation", rotation);
    Engine::Field(v, "size", size);
    Engine::Field(v, "lifetime", lifetime);
}

void ParticleTextEffect::UpdateText(const std::string& newText, std::optional<float> newRotation,
                                    std::optional<float> newSize, std::optional<float> newLifetime) {
    text = newText;
    if (newRotation) rotation = *newRotation;
    if (newSize) size = *newSize;
    if (newLifetime) lifetime = *newLifetime;
    // Lean about the view axis: a positive lean tips the top toward +x.
    transform()->SetLocalRotation(Engine::Quat::Euler(0.0f, 0.0f, -rotation));
}

}  // namespace UI
