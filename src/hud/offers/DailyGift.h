#pragma once
// The daily gift: once per local calendar day the main screen offers the next gift of a
// seven-day track. Claiming on the day after the last claim moves one step along the track;
// a missed day (or a finished track) starts it again at day 1.
//
// Stored under "dailyGift" ({"lastDay": local day number of the last claim, "day": its track
// day 1..7, "coins": what it paid}). A day at or before the stored one is refused, so a clock set back never pays the
// same day twice. The claim (coins, booster stock and the record) is one write.
#include <array>
#include <cstdint>
#include <ctime>
#include <functional>
#include <optional>

#include "engine/core/Fields.h"
#include "hud/boosters/BoosterType.h"

namespace UI {

struct GiftRecord {
    int lastDay = -1;  // days since 1970-01-01 in local time; -1 never claimed
    int day = 0;       // the track day of that claim, 1..7
    int coins = 0;     // the coins that claim paid
    void VisitFields(Engine::FieldVisitor& v);
};

struct Gift {
    int day = 1;  // on the track, 1..7
    int coins = 0;
    std::optional<Data::BoosterType> booster;
    int boosterCount = 0;
};

class DailyGift {
public:
    static constexpr const char* SaveKey = "dailyGift";
    static constexpr int TrackLength = 7;

    // The track, day 1..7.
    static const std::array<Gift, TrackLength>& Track();

    // The clock the gift reads (seconds since the epoch); the system clock unless set.
    using Clock = std::function<std::time_t()>;
    static void SetClock(Clock clock);  // empty: the system clock again
    // Days since 1970-01-01 of the local calendar day holding `t`.
    static int64_t LocalDay(std::time_t t);
    static int64_t Today();

    // The stored record, checked (a value that cannot be one is logged with the key and read
    // as never claimed, or for a bad track day as a restart of the track).
    static GiftRecord Load();
    // The gift waiting today, if any.
    static std::optional<Gift> Offer();
    // Pays today's gift and stores the day; nothing when none waits.
    static std::optional<Gift> Claim();
};

}  // namespace UI
