/*
 * Runs one endless scale tween between enable and disable, and sets the scale to 1 at both ends.
 */
#include "screens/Pulse.h"

#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/tween/ReducedMotion.h"

namespace Panels {

SLURP_COMPONENT(Pulse, "Pulse");

void Pulse::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "scale", scale);
    Engine::Field(v, "period", period);
}

void Pulse::OnEnable() {
    // Comes before the reduced motion check, so the object rests at its plain size in that case
    // too.
    transform()->SetLocalScale({1, 1, 1});
    if (Engine::ReducedMotion::On()) return;  // reduced motion: the pulse holds still
    _tween = Engine::DOScale(transform(), scale, period)
                 .SetEase(Engine::Ease::InOutSine)
                 .SetLoops(-1, Engine::LoopType::Yoyo)
                 .SetUpdate(true);
}

void Pulse::OnDisable() {
    // The tween loops without end, so it is killed before the reset; left running, it would go on
    // changing the scale.
    if (_tween.IsActive()) _tween.Kill();
    transform()->SetLocalScale({1, 1, 1});
}

}  // namespace Panels
