/*
 * Drives the shared magnet flag from the button's timed use, changing it together with the
 * matching level event.
 */
#include "hud/boosters/MagnetButton.h"

#include "core/events/EventBuses.h"
#include "engine/services/Analytics.h"

namespace UI {

using Scripts::Events::LevelEventType;

void MagnetButton::OnStartTimer() {
    // Sent directly because AnnounceStart would also publish an event, and StartPull already
    // publishes MagnetStarted.
    Engine::Analytics::Design("BoosterUsed", {{"Type", std::string("Magnet")}, {"Level", CurrentLevel()}});
    StartPull();
}

void MagnetButton::OnFinishTimer() { FinishPull(); }

void MagnetButton::StartPull() {
    // Set before publishing, so a handler that reads Active() sees the new state.
    _active = true;
    Scripts::Events::LevelEventBus::Publish(LevelEventType::MagnetStarted);
}

void MagnetButton::FinishPull() {
    _active = false;
    Scripts::Events::LevelEventBus::Publish(LevelEventType::MagnetFinished);
}

int MagnetButton::CurrentLevel() { return CounterButtonBase::CurrentLevel(); }

}  // namespace UI

SLURP_COMPONENT(UI::MagnetButton, "MagnetButton");
