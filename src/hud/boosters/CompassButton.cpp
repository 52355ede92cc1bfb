/*
 * Reports a Compass use at both ends: analytics hears of the start only, the level event bus of
 * both, and the base class handles stock and time.
 */
#include "hud/boosters/CompassButton.h"

#include "core/events/EventBuses.h"

namespace UI {

using Scripts::Events::LevelEventType;

void CompassButton::OnStartTimer() { AnnounceStart("Compass", LevelEventType::CompassStarted); }

void CompassButton::OnFinishTimer() { Scripts::Events::LevelEventBus::Publish(LevelEventType::CompassFinished); }

int CompassButton::CurrentLevel() { return CounterButtonBase::CurrentLevel(); }

}  // namespace UI

SLURP_COMPONENT(UI::CompassButton, "CompassButton");
