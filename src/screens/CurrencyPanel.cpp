/*
 * Draws three balances on optional labels: from the wallet record when the panel starts or opens,
 * and from the event's balance while it is subscribed. Both routes end in Draw, whose `counting`
 * flag chooses between a jump and a count. OnEnable draws without counting before it subscribes,
 * which gives a counter the shown value that later events count from.
 */
#include "screens/CurrencyPanel.h"

#include <string>

#include "core/events/EventBuses.h"
#include "core/saves/CurrencySaveManager.h"
#include "core/services/ServiceLocator.h"
#include "engine/core/GameObject.h"
#include "screens/CountingLabel.h"

namespace CoreTemplate::Scripts::UI::Panels {

SLURP_COMPONENT(CurrencyPanel, "CurrencyPanel");

using Events::CurrencyEventBus;
using Events::CurrencyEventType;
using ::Scripts::Core::ServiceLocator;
using ::Scripts::Core::Saves::CurrencySaveData;
using ::Scripts::Core::Saves::CurrencySaveManager;
using Listener = Events::Listener<const Events::CurrencyChange&>;

void CurrencyPanel::VisitFields(Engine::FieldVisitor& v) {
    Panel::VisitFields(v);
    Engine::Field(v, "moneyText", moneyText);
    Engine::Field(v, "gemsText", gemsText);
    Engine::Field(v, "ticketsText", ticketsText);
}

CurrencySaveData* CurrencyPanel::Record() {
    if (!ServiceLocator::IsRegistered<CurrencySaveManager>()) return nullptr;
    return &ServiceLocator::GetService<CurrencySaveManager>().CurrencySaveData();
}

// Both the optional's switch and the reference inside it must be set. A label without a
// CountingLabel gets plain text whatever `counting` says.
void CurrencyPanel::Draw(const OptionalLabel& label, int amount, bool counting) {
    if (!label.Enabled() || !label.Value()) return;
    Engine::Label* text = label.Value().Get();
    // A counter has to do the writing itself: text set past it would leave its `_shown` behind,
    // and the next count would start from an old number.
    if (auto* counter = text->GetComponent<::UI::CountingLabel>()) {
        if (counting) counter->CountTo(amount);
        else counter->Show(amount);
        return;
    }
    text->SetText(std::to_string(amount));
}

void CurrencyPanel::DrawAll(bool counting) {
    CurrencySaveData* record = Record();
    // Without a record the labels keep the text they have, rather than showing zeros.
    if (!record) return;
    Draw(moneyText, record->Money(), counting);
    Draw(gemsText, record->Gems(), counting);
    Draw(ticketsText, record->Tickets(), counting);
}

void CurrencyPanel::ReDrawMoney(const Events::CurrencyChange& change) { Draw(moneyText, change.balance, true); }
void CurrencyPanel::ReDrawGems(const Events::CurrencyChange& change) { Draw(gemsText, change.balance, true); }
void CurrencyPanel::ReDrawTickets(const Events::CurrencyChange& change) { Draw(ticketsText, change.balance, true); }

// The wallet is loaded while the scene starts (before the first frames): draw it again.
void CurrencyPanel::Start() { DrawAll(false); }

void CurrencyPanel::OnEnable() {
    Panel::OnEnable();
    // Drawn before subscribing, and on every opening: never a stale value.
    DrawAll(false);
    Subscribe();
}

void CurrencyPanel::OnDisable() {
    Panel::OnDisable();
    Unsubscribe();
}

void CurrencyPanel::Subscribe() {
    // Dropping the old subscriptions first keeps one per handler when this runs twice in a row.
    Unsubscribe();
    if (moneyText.Enabled() && moneyText.Value())
        CurrencyEventBus::Subscribe(CurrencyEventType::MoneyOnChange, Listener(this, &CurrencyPanel::ReDrawMoney));
    if (gemsText.Enabled() && gemsText.Value())
        CurrencyEventBus::Subscribe(CurrencyEventType::GemsOnChange, Listener(this, &CurrencyPanel::ReDrawGems));
    if (ticketsText.Enabled() && ticketsText.Value())
        CurrencyEventBus::Subscribe(CurrencyEventType::TicketsOnChange, Listener(this, &CurrencyPanel::ReDrawTickets));
}

// Does not look at the labels, so a handler is dropped even if its label was unset after
// subscribing. Each Listener is built anew, so the match rests on the same object and method.
void CurrencyPanel::Unsubscribe() {
    CurrencyEventBus::Unsubscribe(CurrencyEventType::MoneyOnChange, Listener(this, &CurrencyPanel::ReDrawMoney));
    CurrencyEventBus::Unsubscribe(CurrencyEventType::GemsOnChange, Listener(this, &CurrencyPanel::ReDrawGems));
    CurrencyEventBus::Unsubscribe(CurrencyEventType::TicketsOnChange, Listener(this, &CurrencyPanel::ReDrawTickets));
}

}  // namespace CoreTemplate::Scripts::UI::Panels
