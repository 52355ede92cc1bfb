/*
 * Announces both ends of an Enlarge use; analytics receives it as "SizeIncrease", a different name
 * from the "Enlarge" under which the stock is saved.
 */
#include "hud/boosters/EnlargeButton.h"

#include "core/events/EventBuses.h"

namespace UI {

using Scripts::Events::LevelEventType;

void EnlargeButton::OnStartTimer() { AnnounceStart("SizeIncrease", LevelEventType::EnlargeStart); }

void EnlargeButton::OnFinishTimer() { Scripts::Events::LevelEventBus::Publish(LevelEventType::EnlargeFinished); }

int EnlargeButton::CurrentLevel() { return CounterButtonBase::CurrentLevel(); }

}  // namespace UI

SLURP_COMPONENT(UI::EnlargeButton, "EnlargeButton");
