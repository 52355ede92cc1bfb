#pragma once
// The application core's sample mover (not the game's slime): every physics step it moves on a
// circle of `radius` around the world origin in the horizontal plane, `speed` radians per
// second, keeping its height.
#include "core/Scripts.h"
#include "engine/core/Component.h"

namespace CoreTemplate::Scripts {

class Player : public Engine::Behaviour {
public:
    float radius = 5.0f;  // authored, world units
    float speed = 1.0f;   // authored, radians per second

    Player() = default;

    void VisitFields(Engine::FieldVisitor& v) override;
    void FixedUpdate() override;

    float TimeCounter() const { return _timeCounter; }

private:
    float _timeCounter{};
};

}  // namespace CoreTemplate::Scripts
