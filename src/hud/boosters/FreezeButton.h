#pragma once
// The Freeze booster's button: a use stops the countdown and shows the frost.
#include "hud/boosters/CounterButtonBase.h"

namespace UI {

class FreezeButton : public CounterButtonBase {
protected:
    void OnStartTimer() override;
    void OnFinishTimer() override;
    int CurrentLevel() override;
};

}  // namespace UI
