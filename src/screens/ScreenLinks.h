#pragma once
// The few outside pieces the screens talk to, in one place: the panel manager (a registered
// service while the game scene is loaded), the level bus and the scene controller.
#include "core/events/EventBuses.h"
#include "core/panels/PanelManager.h"
#include "core/services/ServiceLocator.h"

namespace Panels {

inline Scripts::UI::Core::Panels::PanelManager& Screens() {
    return Scripts::Core::ServiceLocator::GetService<Scripts::UI::Core::Panels::PanelManager>();
}

inline void PublishLevelEvent(Scripts::Events::LevelEventType type) { Scripts::Events::LevelEventBus::Publish(type); }

// Asks the scene controller to unload and load the game scene (build index 1) again.
void ReloadGameScene();
// The same for another go at the level: no decorative loading phase, and the new scene starts
// play without waiting on the main screen.
void RetryGameScene();

// Opens the end screen of type T (the level-complete or the lose screen). A game scene without
// it (missing or broken content) does not stop the level flow: one error, and the game scene
// loads again after `seconds` (real time), as the screen's button would have done.
// `what` names the screen and its file in the error.
template <class T>
void OpenEndScreen(const char* what, float seconds = 1.5f);
void GoOnWithoutEndScreen(const char* what, float seconds);

template <class T>
void OpenEndScreen(const char* what, float seconds) {
    if (Screens().HasPanel<T>()) Screens().Open<T>();
    else GoOnWithoutEndScreen(what, seconds);
}

}  // namespace Panels
