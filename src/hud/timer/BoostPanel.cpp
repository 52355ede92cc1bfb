/*
 * Readies the booster buttons for a level, decides whether the countdown may start at once, and
 * turns shoulder presses into taps. Awake does this in one pass over the buttons, and Update then
 * looks up the pressed booster. The freeze handlers are static and act on the shared
 * FreezeOverlay, so they need no panel state.
 */
#include "hud/timer/BoostPanel.h"

#include "core/events/EventBuses.h"
#include "core/panels/PanelManager.h"
#include "core/services/ServiceLocator.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "gameplay/LevelLink.h"
#include "hud/boosters/CounterButtonBase.h"
#include "hud/timer/FreezeOverlay.h"
#include "hud/timer/TimerPanel.h"

namespace UI {

using Scripts::Events::LevelEventBus;
using Scripts::Events::LevelEventType;
using Listener = Scripts::Events::Listener<>;

void BoostPanel::VisitFields(Engine::FieldVisitor& v) {
    Panel::VisitFields(v);
    Engine::Field(v, "buttons", buttons);
}

void BoostPanel::FreezeStarted() { FreezeOverlay::I()->gameObject()->SetActive(true); }

void BoostPanel::FreezeFinished() { FreezeOverlay::I()->gameObject()->SetActive(false); }

// Without a TimerPanel this does nothing. Run only sets a flag, so a pause or freeze still holds
// the clock.
void BoostPanel::StartCountdown() {
    using Scripts::UI::Core::Panels::PanelManager;
    auto& panels = Scripts::Core::ServiceLocator::GetService<PanelManager>();
    if (TimerPanel* timer = panels.GetPanel<TimerPanel>()) timer->Run();
}

void BoostPanel::Awake() {
    LevelEventBus::Subscribe(LevelEventType::FreezeStarted, Listener(&BoostPanel::FreezeStarted));
    LevelEventBus::Subscribe(LevelEventType::FreezeFinished, Listener(&BoostPanel::FreezeFinished));
    _subscribed = true;
    bool freeOffer = false;
    for (auto& button : buttons)
        if (button && button->Setup()) freeOffer = true;  // every button is set up, no early stop
    if (!freeOffer) StartCountdown();
    // Comes last, so levels 1 and 2 get the same start decision before the strip closes.
    if (Gameplay::LevelLink::LevelNumber() <= LastLevelWithoutBoosters) Close();
}

void BoostPanel::Update() {
    const bool left = Engine::Input::GetKeyDown("gamepad left shoulder");
    const bool right = Engine::Input::GetKeyDown("gamepad right shoulder");
    if (!left && !right) return;
    // Left wins if both go down in one frame. For right, slot is 1: the first usable booster
    // lowers it to 0 and is passed over, the second is taken. Hidden or locked boosters use up no
    // slot.
    int slot = left ? 0 : 1;
    for (auto& ref : buttons) {
        auto* b = dynamic_cast<CounterButtonBase*>(ref.Get());
        if (!b || !b->gameObject()->activeInHierarchy() || b->IsLocked()) continue;
        if (slot-- > 0) continue;
        auto* button = b->GetComponent<Engine::Button>();
        // A booster that cannot be pressed now ends the search, so the press does not slip to the
        // next one.
        if (!button || !button->IsInteractable() || b->IsPaused()) return;
        b->OnButtonClick();  // what a tap on it does
        return;
    }
}

void BoostPanel::OnDestroy() {
    if (!_subscribed) return;
    LevelEventBus::Unsubscribe(LevelEventType::FreezeStarted, Listener(&BoostPanel::FreezeStarted));
    LevelEventBus::Unsubscribe(LevelEventType::FreezeFinished, Listener(&BoostPanel::FreezeFinished));
}

}  // namespace UI

SLURP_COMPONENT(UI::BoostPanel, "BoostPanel");
