/*
 * Registers the skin's colour component under its name and exposes both colours as authored
 * fields.
 */
#include "gameplay/player/Slime.h"

namespace Gameplay {

SLURP_COMPONENT(Slime, "Slime");

void Slime::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "color", color);
    Engine::Field(v, "emissionColor", emissionColor);
}

}  // namespace Gameplay
