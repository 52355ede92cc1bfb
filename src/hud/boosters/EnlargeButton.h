#pragma once
// The Enlarge booster's button: a use lends the slime two levels.
#include "hud/boosters/CounterButtonBase.h"

namespace UI {

class EnlargeButton : public CounterButtonBase {
protected:
    void OnStartTimer() override;
    void OnFinishTimer() override;
    int CurrentLevel() override;
};

}  // namespace UI
