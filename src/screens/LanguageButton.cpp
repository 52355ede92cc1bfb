/*
 * Stores its language when the button beside it is tapped, and keeps a marker in step with the
 * current language. The marker is polled each frame, so it also follows a change made elsewhere.
 */
#include "screens/LanguageButton.h"

#include "core/settings/Comfort.h"
#include "engine/text/Strings.h"
#include "engine/ui/Button.h"

namespace UI {

SLURP_COMPONENT(LanguageButton, "LanguageButton");

void LanguageButton::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "code", code);
    Engine::Field(v, "chosen", chosen);
}

void LanguageButton::OnEnable() {
    if (auto* button = GetComponent<Engine::Button>()) {
        // Removing first keeps a single subscription, so one tap makes one choice.
        button->onClick.RemoveListener(this, &LanguageButton::Choose);
        button->onClick.AddListener(this, &LanguageButton::Choose);
    }
    // Sets the marker at once instead of at the next frame's pass.
    LateUpdate();
}

void LanguageButton::OnDisable() {
    if (auto* button = GetComponent<Engine::Button>()) button->onClick.RemoveListener(this, &LanguageButton::Choose);
}

void LanguageButton::LateUpdate() {
    const bool current = Engine::Strings::Language() == code;
    if (chosen && chosen->activeSelf() != current) chosen->SetActive(current);
}

void LanguageButton::Choose() { Scripts::Core::Comfort::SetLanguage(code); }

}  // namespace UI
