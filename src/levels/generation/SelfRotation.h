#pragma once
// Spins its object about its own up axis; authored on a generator to turn its whole group.
#include "engine/core/Component.h"

namespace Generation {

class SelfRotation : public Engine::Behaviour {
public:
    float Speed = 0.0f;  // degrees per second (authored as "Speed")

    void VisitFields(Engine::FieldVisitor& v) override;
    void Update() override;
};

}  // namespace Generation
