/*
 * Keeps a list of choices and an index into it, which each tap moves on by one. The owner must
 * call SetChoices first; until then taps do nothing.
 */
#include "screens/ChoiceButton.h"

#include <algorithm>

#include "engine/core/GameObject.h"

namespace UI {

SLURP_COMPONENT(ChoiceButton, "ChoiceButton");

void ChoiceButton::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "valueText", valueText);
}

void ChoiceButton::OnEnable() {
    if (auto* button = GetComponent<Engine::Button>()) {
        button->onClick.RemoveListener(this, &ChoiceButton::Next);
        button->onClick.AddListener(this, &ChoiceButton::Next);
    }
}

void ChoiceButton::OnDisable() {
    if (auto* button = GetComponent<Engine::Button>()) button->onClick.RemoveListener(this, &ChoiceButton::Next);
}

void ChoiceButton::SetChoices(std::vector<Choice> choices, int index, std::function<void(int)> changed) {
    _choices = std::move(choices);
    // Clamped, so a stale index still shows a choice: 5 of 3 becomes 2.
    _index = _choices.empty() ? 0 : std::clamp(index, 0, static_cast<int>(_choices.size()) - 1);
    _changed = std::move(changed);
    Show();
}

void ChoiceButton::Next() {
    if (_choices.empty()) return;
    _index = (_index + 1) % static_cast<int>(_choices.size());
    Show();
    // Called after the label is updated, and only for taps: SetChoices itself never reports, so
    // filling the button stores nothing.
    if (_changed) _changed(_index);
}

void ChoiceButton::Show() {
    if (!valueText || _choices.empty()) return;
    const Choice& c = _choices[static_cast<size_t>(_index)];
    valueText->SetKey(c.key, c.args);
}

}  // namespace UI
