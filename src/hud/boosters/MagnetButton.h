#pragma once
// The Magnet booster's button. For now only its shared flag; the button itself (counts, level
// lock, use) comes with the boosters.
namespace UI {

class MagnetButton {
public:
    // True while a Magnet use runs. Set by the button's use and the desktop M key; cleared by
    // the level spawner when a level is built and by the slime when the targets are completed.
    // Read by edible objects and the slime every physics step.
    static inline bool Active = false;
};

}  // namespace UI
