#include "core/cameras/Player.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace CoreTemplate::Scripts {

// Content names it by its full name: "Player" is the game's slime.
SLURP_COMPONENT(Player, "CoreTemplate.Scripts.Player");

void Player::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "radius", radius);
    Engine::Field(v, "speed", speed);
}

void Player::FixedUpdate() {
    _timeCounter += Engine::Time::FixedDeltaTime() * speed;
    const float y = transform()->Position().y;
    transform()->SetPosition({std::cos(_timeCounter) * radius, y, std::sin(_timeCounter) * radius});
}

}  // namespace CoreTemplate::Scripts
