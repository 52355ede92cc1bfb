/*
 * Connects the controls on the page to the stored comfort settings. At each enabling the choice
 * buttons receive their lists, the current index and a callback that stores the new value, while
 * the toggles are set first and listened to afterwards. Nothing is kept here: Comfort holds every
 * value, and closing the page only takes the toggle listeners off.
 */
#include "screens/ComfortPage.h"

#include <algorithm>

#include "core/settings/Comfort.h"

namespace UI {

SLURP_COMPONENT(ComfortPage, "ComfortPage");

using Scripts::Core::Comfort;
using Scripts::Core::JoystickKind;

namespace {
// Percent choices: each shown as "{0}%" in the language's own form.
std::vector<ChoiceButton::Choice> Percents(const std::vector<int>& values) {
    std::vector<ChoiceButton::Choice> out;
    for (int v : values) out.push_back({"settings.percent", {static_cast<long long>(v)}});
    return out;
}
// A stored value missing from the list shows as the first choice; the stored one stays as it is
// until the player taps.
int IndexOf(const std::vector<int>& values, int v) {
    auto it = std::find(values.begin(), values.end(), v);
    return it == values.end() ? 0 : static_cast<int>(it - values.begin());
}
}  // namespace

void ComfortPage::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "joystickKind", joystickKind);
    Engine::Field(v, "joystickSize", joystickSize);
    Engine::Field(v, "sensitivity", sensitivity);
    Engine::Field(v, "textSize", textSize);
    Engine::Field(v, "leftHanded", leftHanded);
    Engine::Field(v, "reducedMotion", reducedMotion);
    Engine::Field(v, "relaxedMode", relaxedMode);
}

void ComfortPage::OnEnable() {
    // The index is cast to and from JoystickKind, so these three must stay in the order of its
    // values.
    if (joystickKind)
        joystickKind->SetChoices({{"settings.joystick.floating", {}}, {"settings.joystick.fixed", {}}, {"settings.joystick.dynamic", {}}},
                                 static_cast<int>(Comfort::GetJoystickKind()),
                                 [](int i) { Comfort::SetJoystickKind(static_cast<JoystickKind>(i)); });
    // The callback looks the index up in the same list the labels were made from, so the text
    // shown and the value stored agree.
    if (joystickSize)
        joystickSize->SetChoices(Percents(Comfort::JoystickSizes()), IndexOf(Comfort::JoystickSizes(), Comfort::GetJoystickSize()),
                                 [](int i) { Comfort::SetJoystickSize(Comfort::JoystickSizes()[static_cast<size_t>(i)]); });
    if (sensitivity)
        sensitivity->SetChoices(Percents(Comfort::Sensitivities()), IndexOf(Comfort::Sensitivities(), Comfort::GetSensitivity()),
                                [](int i) { Comfort::SetSensitivity(Comfort::Sensitivities()[static_cast<size_t>(i)]); });
    if (textSize)
        textSize->SetChoices(Percents(Comfort::TextSizes()), IndexOf(Comfort::TextSizes(), Comfort::GetTextSize()),
                             [](int i) { Comfort::SetTextSize(Comfort::TextSizes()[static_cast<size_t>(i)]); });
    // Taken off before the toggles are set, so that a second enabling neither reports these
    // changes nor doubles the listeners.
    RemoveListeners();
    // Shown first, listened to after: opening the page stores nothing.
    if (leftHanded) leftHanded->SetIsOn(Comfort::IsLeftHanded());
    if (reducedMotion) reducedMotion->SetIsOn(Comfort::IsReducedMotion());
    if (relaxedMode) relaxedMode->SetIsOn(Comfort::IsRelaxedMode());
    if (leftHanded) leftHanded->onValueChanged.AddListener(this, &ComfortPage::OnLeftHanded);
    if (reducedMotion) reducedMotion->onValueChanged.AddListener(this, &ComfortPage::OnReducedMotion);
    if (relaxedMode) relaxedMode->onValueChanged.AddListener(this, &ComfortPage::OnRelaxedMode);
}

void ComfortPage::OnDisable() { RemoveListeners(); }

// Shared by OnEnable and OnDisable; a toggle added to the page needs its line here as well as its
// listener above.
void ComfortPage::RemoveListeners() {
    if (leftHanded) leftHanded->onValueChanged.RemoveListener(this, &ComfortPage::OnLeftHanded);
    if (reducedMotion) reducedMotion->onValueChanged.RemoveListener(this, &ComfortPage::OnReducedMotion);
    if (relaxedMode) relaxedMode->onValueChanged.RemoveListener(this, &ComfortPage::OnRelaxedMode);
}

void ComfortPage::OnLeftHanded(bool on) { Comfort::SetLeftHanded(on); }
void ComfortPage::OnReducedMotion(bool on) { Comfort::SetReducedMotion(on); }
void ComfortPage::OnRelaxedMode(bool on) { Comfort::SetRelaxedMode(on); }

}  // namespace UI
