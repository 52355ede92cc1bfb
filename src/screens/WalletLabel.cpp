/*
 * Keeps a money figure on screen in step with the saved balance. Enabling draws the stored amount
 * without counting and subscribes to balance changes; each change event then redraws from the
 * balance it carries, and disabling ends the subscription.
 */
#include "screens/WalletLabel.h"

#include <string>

#include "core/events/EventBuses.h"
#include "core/saves/CurrencySaveManager.h"
#include "core/services/ServiceLocator.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Label.h"
#include "screens/CountingLabel.h"

namespace UI {

SLURP_COMPONENT(WalletLabel, "WalletLabel");

using Scripts::Core::ServiceLocator;
using Scripts::Core::Saves::CurrencySaveManager;
using Scripts::Events::CurrencyEventBus;
using Scripts::Events::CurrencyEventType;
using Listener = Scripts::Events::Listener<const Scripts::Events::CurrencyChange&>;

void WalletLabel::OnEnable() {
    // Before start-up there is no wallet: drawn at the next enable or change.
    if (ServiceLocator::IsRegistered<CurrencySaveManager>())
        Draw(ServiceLocator::GetService<CurrencySaveManager>().CurrencySaveData().Money(), false);
    // Subscribed even when no wallet is registered yet, so the first change can still fill the
    // label.
    CurrencyEventBus::Subscribe(CurrencyEventType::MoneyOnChange, Listener(this, &WalletLabel::ReDraw));
}

void WalletLabel::OnDisable() {
    CurrencyEventBus::Unsubscribe(CurrencyEventType::MoneyOnChange, Listener(this, &WalletLabel::ReDraw));
}

void WalletLabel::ReDraw(const Scripts::Events::CurrencyChange& change) { Draw(change.balance, true); }

void WalletLabel::Draw(int money, bool counting) {
    // A CountingLabel takes precedence over a plain Label, which ignores `counting` and shows the
    // number at once.
    if (auto* counter = GetComponent<CountingLabel>()) {
        if (counting) counter->CountTo(money);
        else counter->Show(money);
    } else if (auto* label = GetComponent<Engine::Label>()) {
        label->SetText(std::to_string(money));
    }
}

}  // namespace UI
