#pragma once
// The HUD strip of the booster buttons. When it first becomes active (with the in-level screen)
// it sets the buttons up and starts the countdown, unless a button offers a free booster: then
// the countdown starts when that booster is used. Levels 1 and 2 hide it.
// It also shows the frost overlay while Freeze runs.
#include <vector>

#include "core/panels/Panel.h"
#include "hud/timer/BoostButton.h"

namespace UI {

class BoostPanel : public Scripts::UI::Core::Panels::Panel {
public:
    static constexpr int LastLevelWithoutBoosters = 2;

    std::vector<Engine::Ref<BoostButton>> buttons;  // authored

    BoostPanel() = default;
    void VisitFields(Engine::FieldVisitor& v) override;

    static void FreezeStarted();
    static void FreezeFinished();

    void Awake() override;
    void OnDestroy() override;
    // A game controller's shoulders press the first (left) and second (right) booster on offer.
    void Update() override;

private:
    static void StartCountdown();
    bool _subscribed{};
};

}  // namespace UI
