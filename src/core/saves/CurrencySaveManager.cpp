/*
 * Keeps the stored wallet in step with the one in memory. The constructor loads the record, then
 * subscribes one handler to all three currency events, so each published change rewrites the whole
 * record. A silent adjustment publishes nothing and reaches the store only with a later save.
 * Dispose ends the subscriptions, and the destructor calls it if that has not happened yet.
 */
#include "core/saves/CurrencySaveManager.h"

#include "core/events/EventBuses.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"

namespace CoreTemplate::Scripts::Core::Saves {

using Events::CurrencyEventBus;
using Events::CurrencyEventType;

CurrencySaveManager::CurrencySaveManager() {
    LoadPlayerData();
    CurrencyEventBus::Subscribe(CurrencyEventType::MoneyOnChange, {this, &CurrencySaveManager::OnCurrencyChanged});
    CurrencyEventBus::Subscribe(CurrencyEventType::GemsOnChange, {this, &CurrencySaveManager::OnCurrencyChanged});
    CurrencyEventBus::Subscribe(CurrencyEventType::TicketsOnChange, {this, &CurrencySaveManager::OnCurrencyChanged});
}

CurrencySaveManager::~CurrencySaveManager() {
    if (!_disposed) Dispose();
}

void CurrencySaveManager::LoadPlayerData() {
    Engine::SaveResult r = Engine::SaveStore::LoadInto(SaveKey, _currencySaveData);
    // Runs before the status is looked at, so the write-backs below never store a negative
    // balance. With Ok nothing is written here: the zeroed balance is stored at the next save.
    if (std::string negative = _currencySaveData.ClampNegative(); !negative.empty())
        Engine::SaveStore::KeepCopyAside("the wallet \"" + std::string(SaveKey) + "\" held a negative balance (" + negative +
                                         "), counted as 0");
    switch (r.status) {
        case Engine::SaveStatus::Ok: return;
        case Engine::SaveStatus::KeyNotFound:
            if (!r.reported) Engine::Log::Error("Key not found: " + r.message);
            SavePlayerData();
            return;
        case Engine::SaveStatus::FileNotFound:
            if (!r.reported) Engine::Log::Warning("File not found: " + r.message);
            SavePlayerData();
            return;
        // No write-back in this case, so a failed read does not itself replace the stored wallet
        // with what the record holds.
        case Engine::SaveStatus::Failed:
            if (!r.reported) Engine::Log::Error("An error occurred: " + r.message);
            return;
    }
}

void CurrencySaveManager::OnCurrencyChanged(const Events::CurrencyChange&) { SavePlayerData(); }

void CurrencySaveManager::SavePlayerData() { Engine::SaveStore::Save(SaveKey, _currencySaveData); }

// The subscriptions were made with this object's address, so they must end before it dies;
// _disposed keeps the destructor from withdrawing them a second time.
void CurrencySaveManager::Dispose() {
    _disposed = true;
    CurrencyEventBus::Unsubscribe(CurrencyEventType::MoneyOnChange, {this, &CurrencySaveManager::OnCurrencyChanged});
    CurrencyEventBus::Unsubscribe(CurrencyEventType::GemsOnChange, {this, &CurrencySaveManager::OnCurrencyChanged});
    CurrencyEventBus::Unsubscribe(CurrencyEventType::TicketsOnChange, {this, &CurrencySaveManager::OnCurrencyChanged});
}

}  // namespace CoreTemplate::Scripts::Core::Saves
