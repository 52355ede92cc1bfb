/*
 * Moves between the settings card and its two pages by switching the page objects on and off.
 * Enabling wires the buttons, hides both pages and writes the language name. After that LateUpdate
 * compares the language in use with the one last shown, so the label follows a change wherever it
 * was made.
 */
#include "screens/SettingsPages.h"

#include "engine/text/Strings.h"

namespace UI {

SLURP_COMPONENT(SettingsPages, "SettingsPages");

void SettingsPages::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "languageButton", languageButton);
    Engine::Field(v, "languageName", languageName);
    Engine::Field(v, "comfortButton", comfortButton);
    Engine::Field(v, "languagePage", languagePage);
    Engine::Field(v, "comfortPage", comfortPage);
    Engine::Field(v, "languageBack", languageBack);
    Engine::Field(v, "comfortBack", comfortBack);
}

void SettingsPages::OnEnable() {
    // Unwiring first leaves one listener per button even when no disable came before.
    Wire(false);
    Wire(true);
    Back();
    // Forgetting the language last shown lets the LateUpdate call below write the label during
    // this enable, not a frame later.
    _shownLanguage.clear();
    LateUpdate();
}

void SettingsPages::OnDisable() {
    Wire(false);
    Back();
}

void SettingsPages::Wire(bool on) {
    auto wire = [&](Engine::Ref<Engine::Button>& b, void (SettingsPages::*fn)()) {
        if (!b) return;
        if (on) b->onClick.AddListener(this, fn);
        else b->onClick.RemoveListener(this, fn);
    };
    wire(languageButton, &SettingsPages::OpenLanguages);
    wire(comfortButton, &SettingsPages::OpenComfort);
    wire(languageBack, &SettingsPages::Back);
    wire(comfortBack, &SettingsPages::Back);
}

void SettingsPages::LateUpdate() {
    // This runs every frame, so the text is set only when the language differs from the one shown.
    if (!languageName || _shownLanguage == Engine::Strings::Language()) return;
    _shownLanguage = Engine::Strings::Language();
    // A language with no entry is shown by its own identifier.
    const Engine::LanguageInfo* info = Engine::Strings::Find(_shownLanguage);
    languageName->SetText(info ? info->name : _shownLanguage);
}

void SettingsPages::OpenLanguages() {
    // The other page goes off first, so the two are not left open over each other.
    if (comfortPage) comfortPage->SetActive(false);
    if (languagePage) languagePage->SetActive(true);
}

void SettingsPages::OpenComfort() {
    if (languagePage) languagePage->SetActive(false);
    if (comfortPage) comfortPage->SetActive(true);
}

void SettingsPages::Back() {
    if (languagePage) languagePage->SetActive(false);
    if (comfortPage) comfortPage->SetActive(false);
}

}  // namespace UI
