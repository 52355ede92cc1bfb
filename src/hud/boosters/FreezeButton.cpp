/*
 * Publishes the start and finish of a Freeze use and keeps no state of its own; the start is also
 * sent to analytics.
 */
#include "hud/boosters/FreezeButton.h"

#include "core/events/EventBuses.h"

namespace UI {

using Scripts::Events::LevelEventType;

void FreezeButton::OnStartTimer() { AnnounceStart("Freeze", LevelEventType::FreezeStarted); }

void FreezeButton::OnFinishTimer() { Scripts::Events::LevelEventBus::Publish(LevelEventType::FreezeFinished); }

int FreezeButton::CurrentLevel() { return CounterButtonBase::CurrentLevel(); }

}  // namespace UI

SLURP_COMPONENT(UI::FreezeButton, "FreezeButton");
