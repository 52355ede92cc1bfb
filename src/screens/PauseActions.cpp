/*
 * Ties three buttons to the pause flow for as long as the component is enabled, and shifts the
 * authored neighbours over the same span. The actions all start by closing the settings panel
 * found among the parents. Restart and Home then close the game panel and ask for the scene, one
 * through the quick reload and the other through the full one.
 */
#include "screens/PauseActions.h"

#include "engine/core/GameObject.h"
#include "screens/GamePanel.h"
#include "screens/ScreenLinks.h"
#include "screens/SettingsPanel.h"

namespace Panels {

SLURP_COMPONENT(PauseActions, "PauseActions");

void PauseActions::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "resumeButton", resumeButton);
    Engine::Field(v, "restartButton", restartButton);
    Engine::Field(v, "homeButton", homeButton);
    Engine::Field(v, "pushedDown", pushedDown);
    Engine::Field(v, "pushBy", pushBy);
}

void PauseActions::OnEnable() {
    Listen(true);
    Push(true);
}

void PauseActions::OnDisable() {
    Listen(false);
    Push(false);
}

void PauseActions::Push(bool down) {
    // The shift is relative, so it may happen only once per change: with the default 140, two
    // pushes down in a row would move the items by 280 and a single push up would bring back only
    // half.
    if (_pushed == down) return;
    _pushed = down;
    for (const Engine::Ref<Engine::RectTransform>& rt : pushedDown)
        if (rt) rt->SetAnchoredPosition(rt->AnchoredPosition() + Engine::Vector2(0.0f, down ? -pushBy : pushBy));
}

void PauseActions::Listen(bool on) {
    const std::pair<Engine::Button*, void (PauseActions::*)()> buttons[] = {
        {resumeButton.Get(), &PauseActions::Resume}, {restartButton.Get(), &PauseActions::Restart}, {homeButton.Get(), &PauseActions::Home}};
    for (auto [button, action] : buttons) {
        if (!button) continue;
        // Removing first keeps one registration per button when Listen(true) runs twice in a row.
        button->onClick.RemoveListener(this, action);
        if (on) button->onClick.AddListener(this, action);
    }
}

Scripts::UI::Panels::SettingsPanel* PauseActions::Settings() const {
    return GetComponentInParent<Scripts::UI::Panels::SettingsPanel>(true);
}

// Closing the pop-up ends the pause (its close callback), as the close button does.
void PauseActions::Resume() {
    // With no settings panel above, this does nothing, and Restart and Home still go on to the
    // scene.
    if (auto* settings = Settings()) settings->Close();
}

// The pause ends first, so the level that follows does not start frozen.
void PauseActions::Restart() {
    Resume();
    Screens().Close<GamePanel>();
    RetryGameScene();
}

void PauseActions::Home() {
    Resume();
    Screens().Close<GamePanel>();
    ReloadGameScene();
}

}  // namespace Panels
