/*
 * Changes the three balances through one helper, Adjust, which clamps the result to 0..INT32_MAX
 * and, unless silent, publishes that currency's own event. ClampNegative covers records filled
 * through VisitFields, which bypasses Adjust.
 */
#include "core/saves/CurrencySaveData.h"

#include <algorithm>
#include <cstdint>

#include "core/events/EventBuses.h"
#include "engine/core/Log.h"

namespace CoreTemplate::Scripts::Core::Saves {

using Events::CurrencyEventBus;
using Events::CurrencyEventType;

namespace {
void Adjust(int32_t& balance, int amount, bool silent, const char* word, CurrencyEventType event) {
    // Widened before negating, as -INT_MIN does not fit an int. The error does not stop the
    // adjustment: the balance still drops to 0 below.
    if (amount < 0 && static_cast<int64_t>(balance) < -static_cast<int64_t>(amount))
        Engine::Log::Error("Attempt to adjust " + std::string(word) + " by " + std::to_string(amount) +
                           " failed. Not enough funds.");
    // 64-bit sum: a huge reward cannot wrap a balance around to a negative number.
    int64_t sum = static_cast<int64_t>(balance) + amount;
    const int32_t before = balance;
    balance = static_cast<int32_t>(std::clamp<int64_t>(sum, 0, INT32_MAX));
    // The event carries the change that took effect, not the one asked for: 30 adjusted by -50
    // sums to -20, is clamped to 0 and publishes {0, -30}.
    if (!silent) CurrencyEventBus::Publish(event, {balance, static_cast<int32_t>(static_cast<int64_t>(balance) - before)});
}
}  // namespace

void CurrencySaveData::AdjustMoney(int amount, bool silent) {
    Adjust(money, amount, silent, "money", CurrencyEventType::MoneyOnChange);
}
void CurrencySaveData::AdjustGems(int amount, bool silent) {
    Adjust(gems, amount, silent, "gems", CurrencyEventType::GemsOnChange);
}
void CurrencySaveData::AdjustTickets(int amount, bool silent) {
    Adjust(tickets, amount, silent, "tickets", CurrencyEventType::TicketsOnChange);
}

std::string CurrencySaveData::ToString() const {
    return "Money: " + std::to_string(money) + "; Gems: " + std::to_string(gems) + "; Tickets: " + std::to_string(tickets) + ";";
}

// Each balance is named before it is zeroed, so the text keeps the old values: -5 money and -2
// tickets give "money -5, tickets -2".
std::string CurrencySaveData::ClampNegative() {
    std::string names;
    auto clamp = [&](int32_t& balance, const char* name) {
        if (balance >= 0) return;
        names += (names.empty() ? "" : ", ") + std::string(name) + " " + std::to_string(balance);
        balance = 0;
    };
    clamp(money, "money");
    clamp(gems, "gems");
    clamp(tickets, "tickets");
    return names;
}

}  // namespace CoreTemplate::Scripts::Core::Saves
