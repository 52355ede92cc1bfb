#pragma once
// The Magnet booster's button: a use draws edible objects to the slime and zooms the camera out. Its shared flag `Active` is true while a
// use runs; it lives here only, and every start or end of a pull goes through StartPull/FinishPull so the
// flag and the MagnetStarted/MagnetFinished events never part.
#include "hud/boosters/CounterButtonBase.h"

namespace UI {

class MagnetButton : public CounterButtonBase {
public:
    // True while a Magnet use runs. Started by the button's use and the desktop M key; finished
    // by the button's timer and by the slime when the targets are completed; cleared without an
    // event by the level spawner when a level is built. Read by edible objects and the slime
    // every physics step.
    static bool Active() { return _active; }
    // Sets the flag and announces MagnetStarted / MagnetFinished.
    static void StartPull();
    static void FinishPull();
    // Sets the flag without an event (a level being built, a scripted scene).
    static void Set(bool active) { _active = active; }

protected:
    void OnStartTimer() override;
    void OnFinishTimer() override;
    int CurrentLevel() override;

private:
    static inline bool _active = false;
};

}  // namespace UI
