#include "screens/GamePanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "gameplay/LevelLink.h"
#include "hud/targets/TargetPanel.h"
#include "screens/LosePanel.h"
#include "screens/ScreenLinks.h"
#include "screens/SettingsLink.h"
#include "screens/SettingsPanel.h"

namespace Panels {

SLURP_COMPONENT(GamePanel, "GamePanel");

using Scripts::Events::LevelEventType;

void GamePanel::VisitFields(Engine::FieldVisitor& v) {
    Panel::VisitFields(v);
    Engine::Field(v, "tutorial", tutorial);
    Engine::Field(v, "settingsButton", settingsButton);
}

void GamePanel::Awake() {
    if (tutorial && Gameplay::LevelLink::LevelNumber() >= 3) tutorial->SetActive(false);
    if (settingsButton) settingsButton->onClick.AddListener(this, &GamePanel::OpenSettings);
}

void GamePanel::Update() {
    // The hint also goes once play is over: no "drag to move" over the celebration or the lose card.
    if (tutorial && tutorial->activeSelf() && (PressBeganThisFrame() || MovedByKeys() || !PlayGoesOn()))
        tutorial->SetActive(false);
    if (Engine::Input::GetKeyDown("escape")) EscapePressed();
}

void GamePanel::EscapePressed() {
    auto* settings = Screens().GetPanel<Scripts::UI::Panels::SettingsPanel>();
    if (settings && settings->IsOpen()) {
        Screens().Close<Scripts::UI::Panels::SettingsPanel>();
        return;
    }
    if (IsOpen() && PlayGoesOn()) OpenSettings();
}

// Not once the targets are done or the time ran out: the end screens are on their way.
bool GamePanel::PlayGoesOn() const {
    if (Gameplay::LevelLink::LevelFinished()) return false;
    if (auto* targets = Screens().GetPanel<UI::TargetPanel>(); targets && (targets->IsLevelFinished() || targets->IsLevelLost()))
        return false;
    auto* lose = Screens().GetPanel<LosePanel>();
    return !(lose && lose->IsOpen());
}

// The desktop steers with the arrows and WASD as well as the joystick.
bool GamePanel::MovedByKeys() {
    for (const char* key : {"up", "down", "left", "right", "w", "a", "s", "d"})
        if (Engine::Input::GetKey(key)) return true;
    return false;
}

void GamePanel::OnDestroy() {
    if (settingsButton) settingsButton->onClick.RemoveListener(this, &GamePanel::OpenSettings);
}

void GamePanel::OnApplicationPause(bool paused) {
    if (!paused || !IsOpen() || !PlayGoesOn()) return;
    // Already stopped by a pop-up of its own (the pause itself, a booster offer): that one shows on return.
    if (Engine::Time::TimeScale() <= 0.0f) return;
    auto* settings = Screens().GetPanel<Scripts::UI::Panels::SettingsPanel>();
    if (settings && settings->IsOpen()) return;
    OpenSettings();
}

// A finger already resting or moving when the screen opened does not count.
bool GamePanel::PressBeganThisFrame() {
    if (Engine::Input::GetMouseButtonDown(0)) return true;
    return Engine::Input::TouchCount() > 0 && Engine::Input::GetTouch(0).phase == Engine::TouchPhase::Began;
}

void GamePanel::OpenSettings() {
    PublishLevelEvent(LevelEventType::PauseStarted);
    if (!_onSettingsClosed) _onSettingsClosed = [] { PublishLevelEvent(LevelEventType::PauseFinished); };
    SettingsLink::OpenSettingsWithCallback(PauseTitle, _onSettingsClosed);
}

}  // namespace Panels
