/*
 * Adds money, gems or tickets to the wallet for testing. The three static methods look the wallet
 * up through Wallet on each call, so they need no open panel and keep no pointer between calls.
 */
#include "screens/DebugPanelBase.h"

#include "core/saves/CurrencySaveManager.h"
#include "core/services/ServiceLocator.h"
#include "engine/core/Log.h"

namespace CoreTemplate::Scripts::UI::Panels {

SLURP_COMPONENT(DebugPanelBase, "DebugPanelBase");

using ::Scripts::Core::ServiceLocator;
using ::Scripts::Core::Saves::CurrencySaveData;
using ::Scripts::Core::Saves::CurrencySaveManager;

namespace {
CurrencySaveData* Wallet() {
    if (ServiceLocator::IsRegistered<CurrencySaveManager>())
        return &ServiceLocator::GetService<CurrencySaveManager>().CurrencySaveData();
    // Logged here so that the callers need only a null test, after which they do nothing.
    Engine::Log::Error("DebugPanel: no CurrencySaveManager registered; the wallet is not changed.");
    return nullptr;
}
}  // namespace

void DebugPanelBase::AddMoney(int money) {
    if (CurrencySaveData* w = Wallet()) w->AdjustMoney(money, false);
}
void DebugPanelBase::AddGems(int gems) {
    if (CurrencySaveData* w = Wallet()) w->AdjustGems(gems, false);
}
void DebugPanelBase::AddTickets(int tickets) {
    if (CurrencySaveData* w = Wallet()) w->AdjustTickets(tickets, false);
}

}  // namespace CoreTemplate::Scripts::UI::Panels
