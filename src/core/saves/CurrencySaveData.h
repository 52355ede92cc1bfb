#pragma once
// The player's wallet, saved whole under "playerSaveData". Balances never go below 0: an
// overdraft logs an error and empties the balance. Non-silent adjustments publish their
// currency event (CurrencySaveManager saves the record on it).
#include <cstdint>
#include <string>

#include "core/Scripts.h"
#include "engine/core/Fields.h"

namespace CoreTemplate::Scripts::Core::Saves {

class CurrencySaveData {
public:
    int32_t Money() const { return money; }
    int32_t Gems() const { return gems; }
    int32_t Tickets() const { return tickets; }

    void AdjustMoney(int moneyToAdjust, bool silent);
    void AdjustGems(int gemsToAdjust, bool silent);
    void AdjustTickets(int ticketsToAdjust, bool silent);

    bool HasEnoughMoney(int moneyToCheck) const { return money >= moneyToCheck; }
    bool HasEnoughGems(int gemsToCheck) const { return gems >= gemsToCheck; }
    bool HasEnoughTickets(int ticketsToCheck) const { return tickets >= ticketsToCheck; }
    bool HasMoney() const { return money > 0; }

    // Balances below 0 (a stored record edited by hand or broken) become 0; the names of those
    // that did, empty when none.
    std::string ClampNegative();

    // "Money: 0; Gems: 0; Tickets: 0;"
    std::string ToString() const;

    // The stored form: three integers.
    void VisitFields(Engine::FieldVisitor& v) {
        Engine::Field(v, "money", money);
        Engine::Field(v, "gems", gems);
        Engine::Field(v, "tickets", tickets);
    }

private:
    int32_t money = 0;  // coins
    int32_t gems = 0;
    int32_t tickets = 0;
};

}  // namespace CoreTemplate::Scripts::Core::Saves
