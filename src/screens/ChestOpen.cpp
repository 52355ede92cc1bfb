/*
 * Plays the chest's opening as one sequence, built anew at each enabling after the parts are put
 * back in their starting pose. Opened() turns true only when the sequence completes, and disabling
 * the object kills it.
 */
#include "screens/ChestOpen.h"

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UiTweens.h"

namespace Panels {

SLURP_COMPONENT(ChestOpen, "ChestOpen");

void ChestOpen::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "lid", lid);
    Engine::Field(v, "glow", glow);
    Engine::Field(v, "wobbleSeconds", wobbleSeconds);
    Engine::Field(v, "lidLift", lidLift);
    Engine::Field(v, "lidTilt", lidTilt);
}

void ChestOpen::OnEnable() {
    _opened = false;
    // Recorded once only: at a later enabling the lid may still be raised, and taking that as its
    // rest would lift it higher each time.
    if (lid && !_restKnown) {
        _lidRest = lid->AnchoredPosition();
        _restKnown = true;
    }
    Engine::Transform* self = transform();
    self->SetLocalRotation(Engine::Quat::Identity());
    if (lid) {
        lid->SetAnchoredPosition(_lidRest);
        lid->transform()->SetLocalRotation(Engine::Quat::Identity());
    }
    if (glow) glow->SetLocalScale(Engine::Vector3(0.2f, 0.2f, 1.0f));
    Engine::Sequence s = Engine::Tweens::NewSequence();
    // The four swings and the return upright share the time equally: 0.6 / 5 = 0.12 seconds each.
    const int wobbles = 4;
    for (int i = 0; i < wobbles; ++i)
        s.Append(Engine::DOLocalRotate(self, {0, 0, (i % 2 == 0 ? 7.0f : -7.0f)}, wobbleSeconds / (wobbles + 1)));
    s.Append(Engine::DOLocalRotate(self, {0, 0, 0}, wobbleSeconds / (wobbles + 1)));
    if (lid) {
        s.Append(Engine::DOAnchorPos(lid.Get(), _lidRest + lidLift, 0.45f).SetEase(Engine::Ease::OutBack));
        s.Join(Engine::DOLocalRotate(lid->transform(), {0, 0, lidTilt}, 0.45f).SetEase(Engine::Ease::OutBack));
    }
    if (glow) s.Join(Engine::DOScale(glow.Get(), Engine::Vector3(1.0f), 0.6f).SetEase(Engine::Ease::OutBack));
    // Tested in the callback, in case the chest is gone by then.
    Engine::Ref<ChestOpen> ref(this);
    s.SetUpdate(true).SetTarget(this).OnComplete([ref] {
        if (ref) ref->_opened = true;
    });
    _sequence = s;
}

void ChestOpen::OnDisable() { _sequence.Kill(); }

}  // namespace Panels
