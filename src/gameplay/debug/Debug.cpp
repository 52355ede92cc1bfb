#include "gameplay/debug/Debug.h"

#include <algorithm>
#include <array>
#include <string>

#include "core/events/EventBuses.h"
#include "core/panels/PanelManager.h"
#include "core/saves/SavedData.h"
#include "core/scenes/SceneController.h"
#include "core/services/ServiceLocator.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "hud/boosters/MagnetButton.h"

namespace Core {

SLURP_COMPONENT(Debug, "Debug");

namespace {
// The screens closed before the restart, by their component names (they live in the screen
// and HUD layers above this one).
constexpr std::array<const char*, 4> PanelsToClose = {"CurrencyPanel", "LevelCompletePanel", "TargetPanel", "DebugPanel"};
}  // namespace

void Debug::Update() {
    // Developer keys: a player of the shipped game must never lose progress to one key press.
    if (!Engine::Application::IsDebugBuild()) return;
    if (Engine::Input::GetKeyDown("r")) WipeAndRestart();
    if (Engine::Input::GetKeyDown("m")) ForceMagnet();
}

void Debug::WipeAndRestart() {
    auto* controller = Engine::FindObjectOfType<Scripts::Core::SceneController>(true);
    if (!controller) return;
    ClosePanels();
    // Wiped between the unload and the load: the old scene's last saves cannot come back.
    controller->ReloadScene(1, &Scripts::Core::Saves::SavedData::WipeAll);
}

void Debug::ClosePanels() {
    using Scripts::UI::Core::Panels::Panel;
    for (Panel* panel : Engine::FindObjectsOfType<Panel>(true)) {
        const std::string& name = panel->Type().name;
        if (std::find(PanelsToClose.begin(), PanelsToClose.end(), name) != PanelsToClose.end()) panel->Close();
    }
}

void Debug::ForceMagnet() {
    StopCoroutine(_magnet);
    UI::MagnetButton::StartPull();
    _magnet = StartCoroutine(EndMagnetAfter(MagnetSeconds));
}

Engine::Routine Debug::EndMagnetAfter(float seconds) {
    co_await Engine::WaitForSeconds(seconds);
    UI::MagnetButton::FinishPull();
}

}  // namespace Core
