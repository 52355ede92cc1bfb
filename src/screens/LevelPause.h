#pragma once
// Stops the level while a pop-up pauses it. Between PauseStarted and PauseFinished (the
// settings opened from the game screen, the booster buy pop-up) the game's time scale is 0:
// no physics step runs, so the slime and every body stand still; the countdown, booster
// timers, tweens and routines on game time wait. Pop-ups and their clips run on real time.
// Pauses nest (two starts need two finishes); a finish without a start is ignored. Whatever
// happens, the time scale is given back when this component goes (a scene reload from the
// pause).
#include "engine/core/Component.h"

namespace Panels {

class LevelPause : public Engine::Behaviour {
public:
    void OnEnable() override;
    void OnDisable() override;

    bool Paused() const { return _depth > 0; }

    // Level event handlers.
    void PauseStarted();
    void PauseFinished();

private:
    void Resume();

    int _depth{};
    float _timeScaleBefore{1.0f};
};

}  // namespace Panels
