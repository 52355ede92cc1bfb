/*
 * Keeps a target card's remaining count and its finished look. Setup fills the card, Decrease
 * counts it down and tells the caller when nothing is left, and Done swaps the number for the
 * check mark.
 */
#include "hud/targets/Target.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/tween/TransformTweens.h"

namespace UI {

void Target::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "counter", counter);
    Engine::Field(v, "image", image);
    Engine::Field(v, "done", done);
    Engine::Field(v, "doneColor", doneColor);
}

void Target::Setup(std::shared_ptr<Engine::Sprite> sprite, int count) {
    _count = count;
    _required = count;
    if (image) image->SetSprite(std::move(sprite));
    _rectTransform = Engine::Ref<Engine::RectTransform>(GetComponent<Engine::RectTransform>());
    Refresh();
}

void Target::Refresh() {
    if (counter) counter->SetText(std::to_string(_count));
}

bool Target::Decrease() {
    // The count has no floor: a further call at 0 gives -1 and still returns true.
    --_count;
    Refresh();
    return _count <= 0;
}

void Target::Done() {
    if (auto* back = GetComponent<Engine::Image>()) back->SetColor(doneColor);
    if (done) {
        done->SetActive(true);
        // The check pops in rather than blinking on.
        Engine::Transform* mark = done->transform();
        mark->SetLocalScale(Engine::Vector3(0.2f));
        Engine::DOScale(mark, 1.0f, 0.35f).SetEase(Engine::Ease::OutBack).SetTarget(done.Get());
    }
    // The text stays empty only until the next Refresh or Decrease, since both write the number
    // back.
    if (counter) counter->SetText("");
}

void Target::ToggleFront(bool toggle) {
    if (done) done->SetActive(toggle);
    if (image) image->gameObject()->SetActive(toggle);
}

}  // namespace UI

SLURP_COMPONENT(UI::Target, "Target");
