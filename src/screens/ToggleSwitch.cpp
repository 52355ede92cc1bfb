#include "screens/ToggleSwitch.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Toggle.h"

namespace UI {

SLURP_COMPONENT(ToggleSwitch, "ToggleSwitch");

void ToggleSwitch::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "track", track);
    Engine::Field(v, "knob", knob);
    Engine::Field(v, "stateText", stateText);
    Engine::Field(v, "onColor", onColor);
    Engine::Field(v, "offColor", offColor);
    Engine::Field(v, "knobTravel", knobTravel);
    Engine::Field(v, "slideSeconds", slideSeconds);
}

bool ToggleSwitch::TargetOn() const {
    auto* toggle = GetComponent<Engine::Toggle>();
    // Without a Toggle the switch counts as off.
    return toggle && toggle->IsOn();
}

// Opening a screen shows every switch where it is, without a slide.
void ToggleSwitch::OnEnable() {
    _position = TargetOn() ? 1.0f : 0.0f;
    Draw();
}

void ToggleSwitch::LateUpdate() {
    const float target = TargetOn() ? 1.0f : 0.0f;
    if (_position == target) return;
    const float step = slideSeconds > 0 ? Engine::Time::UnscaledDeltaTime() / slideSeconds : 1.0f;
    _position = _position < target ? std::min(target, _position + step) : std::max(target, _position - step);
    Draw();
}

void ToggleSwitch::Draw() {
    const float p = std::clamp(_position, 0.0f, 1.0f);
    if (track) track->SetColor(Engine::Color::Lerp(offColor, onColor, p));
    if (knob) knob->SetAnchoredPosition({(2.0f * p - 1.0f) * knobTravel, knob->AnchoredPosition().y});
    if (!stateText) return;
    const bool on = p >= 0.5f;
    stateText->SetKey(on ? "toggle.on" : "toggle.off");
    // The caption sits in the middle of the side the knob has left, clear of the knob (longer
    // words than "ON" and "OFF" shrink to that room rather than run under it).
    if (auto* rt = stateText->GetComponent<Engine::RectTransform>())
        rt->SetAnchoredPosition({on ? -knobTravel * 0.8f : knobTravel * 0.8f, rt->AnchoredPosition().y});
}

}  // namespace UI
