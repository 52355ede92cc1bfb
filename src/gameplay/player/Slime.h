#pragma once
// On the root of every skin model: the skin's colours, which the trail blobs copy.
#include "engine/core/Component.h"

namespace Gameplay {

class Slime : public Engine::Behaviour {
public:
    Engine::Color color{0.4f, 0.85f, 0.35f, 1.0f};  // base colour
    Engine::Color emissionColor{0.0f, 0.0f, 0.0f, 1.0f};

    const Engine::Color& Color() const { return color; }
    const Engine::Color& EmissionColor() const { return emissionColor; }
    void VisitFields(Engine::FieldVisitor& v) override;
};

}  // namespace Gameplay
