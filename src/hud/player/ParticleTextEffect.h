#pragma once
// A short phrase shown with particles above the slime. It keeps the phrase and its lean and
// turns its object by the lean; the particle system on the same object gives the burst.
// (Our renderer has no world-space text yet, so the phrase itself is not drawn in 3D.)
#include <optional>
#include <string>

#include "engine/core/Component.h"

namespace UI {

class ParticleTextEffect : public Engine::Behaviour {
public:
    std::string text;
    float rotation = 0.0f;  // degrees of lean about the view axis, + leans right
    float size = 1.0f;
    float lifetime = 1.0f;  // seconds

    void VisitFields(Engine::FieldVisitor& v) override;
    // New phrase and lean; values not given keep what is authored.
    void UpdateText(const std::string& newText, std::optional<float> newRotation = std::nullopt,
                    std::optional<float> newSize = std::nullopt, std::optional<float> newLifetime = std::nullopt);
    const std::string& Text() const { return text; }
    float Rotation() const { return rotation; }
};

}  // namespace UI
