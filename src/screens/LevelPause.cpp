/*
 * Counts pause events and holds the engine's time scale at 0 while the count is above zero. The
 * subscriptions last from OnEnable to OnDisable, and both the last finish and a disable in
 * mid-pause end in Resume.
 */
#include "screens/LevelPause.h"

#include "core/events/EventBuses.h"
#include "engine/core/Time.h"

namespace Panels {

SLURP_COMPONENT(LevelPause, "LevelPause");

using Scripts::Events::LevelEventBus;
using Scripts::Events::LevelEventType;
using Listener = Scripts::Events::Listener<>;

void LevelPause::OnEnable() {
    LevelEventBus::Subscribe(LevelEventType::PauseStarted, Listener(this, &LevelPause::PauseStarted));
    LevelEventBus::Subscribe(LevelEventType::PauseFinished, Listener(this, &LevelPause::PauseFinished));
}

void LevelPause::OnDisable() {
    LevelEventBus::Unsubscribe(LevelEventType::PauseStarted, Listener(this, &LevelPause::PauseStarted));
    LevelEventBus::Unsubscribe(LevelEventType::PauseFinished, Listener(this, &LevelPause::PauseFinished));
    if (Paused()) Resume();
}

void LevelPause::PauseStarted() {
    if (_depth++ > 0) return;
    // A scale that is already 0 is not remembered, since giving it back would leave the game
    // frozen; 1 is kept instead.
    _timeScaleBefore = Engine::Time::TimeScale() > 0 ? Engine::Time::TimeScale() : 1.0f;
    Engine::Time::SetTimeScale(0.0f);
}

void LevelPause::PauseFinished() {
    if (_depth == 0) return;
    if (--_depth == 0) Resume();
}

void LevelPause::Resume() {
    _depth = 0;
    Engine::Time::SetTimeScale(_timeScaleBefore);
}

}  // namespace Panels
