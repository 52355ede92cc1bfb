#pragma once
// Owns the wallet: loads it from "playerSaveData" when created and saves it whole after every
// reported change (the three currency events).
#include "core/Scripts.h"
#include "core/events/EventTypes.h"
#include "core/saves/CurrencySaveData.h"
#include "core/services/IService.h"

namespace CoreTemplate::Scripts::Core::Saves {

using CurrencyRecord = CurrencySaveData;

class CurrencySaveManager : public IService {
public:
    static constexpr const char* SaveKey = "playerSaveData";

    CurrencySaveManager();
    ~CurrencySaveManager() override;

    // The one wallet record; callers read and adjust through it and keep no copy.
    CurrencyRecord& CurrencySaveData() { return _currencySaveData; }
    const CurrencyRecord& CurrencySaveData() const { return _currencySaveData; }

    // Fills the record from the store. Key or file missing: logged, then the record (zeros on a
    // first run) is written back. Other failures: logged; the record keeps what it holds.
    void LoadPlayerData();
    void SavePlayerData();
    void OnCurrencyChanged(const Events::CurrencyChange& change);

    // Withdraws the currency subscriptions; the record and the stored data stay as they are.
    void Dispose() override;

private:
    CurrencyRecord _currencySaveData;
    bool _disposed = false;
};

}  // namespace CoreTemplate::Scripts::Core::Saves
