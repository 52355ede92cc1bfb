/*
 * Works out which gift is due today and pays it. Load reads and checks the stored record, Offer
 * compares its day with Today and picks the track entry, and Claim pays that entry and writes the
 * record that the next Offer starts from. Offer pays nothing and can be asked repeatedly; Claim
 * asks it again itself. Apart from the replaceable clock, the state lives in the save store.
 */
#include "hud/offers/DailyGift.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/events/EventBuses.h"
#include "core/saves/CurrencySaveManager.h"
#include "core/services/ServiceLocator.h"
#include "engine/core/Log.h"
#include "engine/services/Analytics.h"
#include "engine/storage/SaveStore.h"
#include "hud/offers/GetBonusPanel.h"

namespace UI {

namespace {
DailyGift::Clock& ClockSlot() {
    static DailyGift::Clock clock;
    return clock;
}

// Days from 1970-01-01 to a civil date (proleptic Gregorian).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // Years are counted from March, so January and February belong to the year before and the leap
    // day comes last. For 1970-01-01: y 1969, era 4, yoe 369, doy 306, doe 135080, and 4 * 146097
    // + 135080 - 719468 = 0.
    y -= m <= 2;
    // Taking off 399 makes the division round down for negative years, which keeps yoe within
    // 0..399.
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + static_cast<int64_t>(doe) - 719468;
}

Gift Coins(int day, int coins) { return Gift{day, coins, std::nullopt, 0}; }
Gift Booster(int day, int coins, Data::BoosterType type, int count) { return Gift{day, coins, type, count}; }
}  // namespace

void GiftRecord::VisitFields(Engine::FieldVisitor& v) {
    Engine::Field(v, "lastDay", lastDay);
    Engine::Field(v, "day", day);
    Engine::Field(v, "coins", coins);
}

// Sized on what a level pays (1 to 3 stars: 20-60 coins on levels 1-6, about 40-115 on 7-9)
// and what a booster costs (Enlarge and Magnet 40, Compass and Freeze 75): a day's gift is
// worth about one early level, the week's end about a whole booster round.
const std::array<Gift, DailyGift::TrackLength>& DailyGift::Track() {
    // The entry at index i must hold day i + 1, because Offer uses the last claimed day as an
    // index.
    static const std::array<Gift, TrackLength> track{
        Coins(1, 40),
        Coins(2, 60),
        Booster(3, 0, Data::BoosterType::Enlarge, 1),
        Coins(4, 80),
        Coins(5, 100),
        Booster(6, 0, Data::BoosterType::Magnet, 1),
        Booster(7, 250, Data::BoosterType::Compass, 1),
    };
    return track;
}

void DailyGift::SetClock(Clock clock) { ClockSlot() = std::move(clock); }

int64_t DailyGift::LocalDay(std::time_t t) {
    std::tm local{};
#if defined(_WIN32)
    // localtime_s takes the result first and returns 0 on success; localtime_r takes the time
    // first and returns null on failure. If the conversion fails, the day is counted in UTC.
    if (localtime_s(&local, &t) != 0) return static_cast<int64_t>(t / 86400);
#else
    if (!localtime_r(&t, &local)) return static_cast<int64_t>(t / 86400);
#endif
    // Built from the calendar date, so the number changes at local midnight and a day of 23 or 25
    // hours still counts as one.
    return DaysFromCivil(local.tm_year + 1900LL, static_cast<unsigned>(local.tm_mon + 1), static_cast<unsigned>(local.tm_mday));
}

int64_t DailyGift::Today() {
    const Clock& clock = ClockSlot();
    return LocalDay(clock ? clock() : std::time(nullptr));
}

GiftRecord DailyGift::Load() {
    GiftRecord record;
    Engine::SaveResult r = Engine::SaveStore::LoadInto(SaveKey, record);
    if (r.status == Engine::SaveStatus::Failed && !r.reported)
        Engine::Log::Warning(std::string("Saved \"") + SaveKey + "\" cannot be read (" + r.message + "); the gift track starts again.");
    // A partly read record is kept and goes through the checks below.
    if (!r.Ok() && !r.partial) return {};
    if (record.lastDay < -1) {
        Engine::Log::Warning(std::string("Saved \"") + SaveKey + "\": lastDay " + std::to_string(record.lastDay) +
                             " is not a day; read as never claimed.");
        return {};
    }
    if (record.lastDay >= 0 && (record.day < 1 || record.day > TrackLength)) {
        Engine::Log::Warning(std::string("Saved \"") + SaveKey + "\": day " + std::to_string(record.day) +
                             " is not on the track; the track starts again.");
        // lastDay is kept. With lastDay 20000 and day 9 stored, day 20000 is still refused and day
        // 20001 offers day 1.
        record.day = 0;
    }
    return record;
}

std::optional<Gift> DailyGift::Offer() {
    const GiftRecord record = Load();
    const int64_t today = Today();
    // At or before the last claim: today was paid, or the clock went back.
    if (record.lastDay >= 0 && today <= record.lastDay) return std::nullopt;
    // The cast comes before the + 1, so a lastDay of INT_MAX does not overflow.
    const bool streak = record.lastDay >= 0 && today == static_cast<int64_t>(record.lastDay) + 1 && record.day >= 1 &&
                        record.day < TrackLength;
    // Track days start at 1 and indexes at 0, so the claimed day is the index of the next gift:
    // day 3 claimed yesterday gives Track()[3], which is day 4 with 80 coins.
    return Track()[static_cast<size_t>(streak ? record.day : 0)];
}

std::optional<Gift> DailyGift::Claim() {
    std::optional<Gift> gift = Offer();
    if (!gift) return std::nullopt;
    const int64_t today = Today();
    // lastDay is an int, so a day beyond its range is refused before anything is paid.
    if (today > std::numeric_limits<int>::max()) return std::nullopt;
    std::optional<int> stock;  // the booster's new stock, when the gift holds one
    {
        Engine::SaveBatch batch;  // coins, booster and the day claimed: one write
        using Scripts::Core::ServiceLocator;
        using Scripts::Core::Saves::CurrencySaveManager;
        if (gift->coins > 0) {
            if (ServiceLocator::IsRegistered<CurrencySaveManager>())
                ServiceLocator::GetService<CurrencySaveManager>().CurrencySaveData().AdjustMoney(gift->coins, false);
            else Engine::Log::Error("DailyGift: no CurrencySaveManager registered; the gift is not claimed.");
            // Leaves before the record is saved, so the gift stays on offer. Gifts without coins
            // (days 3 and 6) do not need the service.
            if (!ServiceLocator::IsRegistered<CurrencySaveManager>()) return std::nullopt;
        }
        if (gift->booster && gift->boosterCount > 0) {
            const std::string key = Data::BoosterName(*gift->booster);
            stock = GetBonusPanel::AddedStock(Engine::SaveStore::Load(key, 0), gift->boosterCount);
            Engine::SaveStore::Save(key, *stock);
        }
        GiftRecord record;
        record.lastDay = static_cast<int>(today);
        record.day = gift->day;
        record.coins = gift->coins;
        Engine::SaveStore::Save(SaveKey, record);
    }
    // Comes after the record is saved, so a listener that asks Offer finds today claimed. The
    // event carries the new total, not the amount added.
    if (gift->booster && stock) {
        using Scripts::Events::BoosterEventBus;
        BoosterEventBus::Publish(Scripts::Events::BoosterEventType::BoostersChanged, {Data::BoosterName(*gift->booster), *stock});
    }
    Engine::Analytics::Design("DailyGift", {{"Day", gift->day}, {"Coins", gift->coins}});
    return gift;
}

}  // namespace UI
