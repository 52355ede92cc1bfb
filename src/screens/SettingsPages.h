#pragma once
// The settings pop-up's two further pages, over its card: the language list and "Controls &
// comfort". Two pills at the foot of the card open them (the language pill names the language
// in use, in its own words); each page's back button returns to the switches. Every opening of
// the pop-up starts on the switches.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace UI {

class SettingsPages : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Button> languageButton;
    Engine::Ref<Engine::Label> languageName;
    Engine::Ref<Engine::Button> comfortButton;
    Engine::Ref<Engine::GameObject> languagePage;
    Engine::Ref<Engine::GameObject> comfortPage;
    Engine::Ref<Engine::Button> languageBack;
    Engine::Ref<Engine::Button> comfortBack;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

    void OpenLanguages();
    void OpenComfort();
    void Back();

private:
    void Wire(bool on);
    std::string _shownLanguage;
};

}  // namespace UI
