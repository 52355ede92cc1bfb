#pragma once
// The Compass booster's button: a use shows screen-edge markers toward the targets.
#include "hud/boosters/CounterButtonBase.h"

namespace UI {

class CompassButton : public CounterButtonBase {
protected:
    void OnStartTimer() override;
    void OnFinishTimer() override;
    int CurrentLevel() override;
};

}  // namespace UI
