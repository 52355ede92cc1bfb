#pragma once
// The Magnet booster's button: a use draws edible objects to the slime and zooms the camera out. Its shared flag `Active` is true while a
// use runs.
#include "hud/boosters/CounterButtonBase.h"

namespace UI {

class MagnetButton : public CounterButtonBase {
public:
    // True while a Magnet use runs. Set by the button's use and the desktop M key; cleared by
    // the level spawner when a level is built and by the slime when the targets are completed.
    // Read by edible objects and the slime every physics step.
    static inline bool Active = false;

protected:
    void OnStartTimer() override;
    void OnFinishTimer() override;
    int CurrentLevel() override;
};

}  // namespace UI
