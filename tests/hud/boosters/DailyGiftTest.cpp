#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <map>
#include <memory>
#include <string>

#include "core/CoreTest.h"
#include "core/saves/CurrencySaveManager.h"
#include "core/services/ServiceLocator.h"
#include "engine/storage/SaveStore.h"
#include "hud/offers/DailyGift.h"

using namespace Slurp::Test;
using Engine::SaveStore;
using UI::DailyGift;

namespace {
constexpr std::time_t Hour = 3600;
constexpr std::time_t Day = 24 * Hour;
constexpr std::time_t Start = 1780315200;  // 2026-06-01 12:00 UTC

struct GiftRecordRaw {
    int lastDay = 0;
    int day = 0;
    void VisitFields(Engine::FieldVisitor& v) {
        Engine::Field(v, "lastDay", lastDay);
        Engine::Field(v, "day", day);
    }
};
}  // namespace

class DailyGiftTest : public CoreTest {
protected:
    DailyGiftTest() {
        // Local days in a fixed zone, whatever the machine's.
        if (const char* tz = std::getenv("TZ")) _tz = tz;
        setenv("TZ", "UTC0", 1);
        tzset();
        Scripts::Core::ServiceLocator::RegisterService<Scripts::Core::Saves::CurrencySaveManager>(
            std::make_shared<Scripts::Core::Saves::CurrencySaveManager>());
        DailyGift::SetClock([this] { return now; });
    }
    ~DailyGiftTest() override {
        DailyGift::SetClock({});
        if (_tz.empty()) unsetenv("TZ");
        else setenv("TZ", _tz.c_str(), 1);
        tzset();
    }
    int Money() { return Scripts::Core::ServiceLocator::GetService<Scripts::Core::Saves::CurrencySaveManager>().CurrencySaveData().Money(); }

    std::time_t now = Start;

private:
    std::string _tz;
};

// The clock moves forward five hours at a time over a week (12:00 on day 1 to 23:00 on day
// 7) and, after each claim, jumps back a day and a half and forward again, with the player
// claiming at every stop: each calendar day pays exactly once, in track order, and a day gone
// back to never pays again.
TEST_F(DailyGiftTest, EachDayPaysOnceWhereverTheClockGoes) {
    std::map<int64_t, int> paidOn;  // local day -> gifts paid that day
    int expectedCoins = 0;
    int lastTrackDay = 0;
    auto claimAt = [&](std::time_t t) {
        now = t;
        const int before = Money();
        auto gift = DailyGift::Claim();
        if (!gift) {
            EXPECT_EQ(Money(), before);
            return false;
        }
        ++paidOn[DailyGift::LocalDay(now)];
        EXPECT_EQ(gift->day, lastTrackDay + 1) << "consecutive days move along the track";
        lastTrackDay = gift->day;
        expectedCoins += gift->coins;
        EXPECT_EQ(Money() - before, gift->coins);
        EXPECT_FALSE(DailyGift::Offer()) << "nothing more today";
        return true;
    };
    for (std::time_t h = 0; h < 156; h += 5) {
        SCOPED_TRACE(std::to_string(h) + " h");
        const std::time_t t = Start + h * Hour;
        claimAt(t);
        EXPECT_FALSE(claimAt(t - 36 * Hour)) << "a clock set back";
        EXPECT_FALSE(claimAt(t - 1 * Hour));
        EXPECT_FALSE(claimAt(t));
    }
    ASSERT_EQ(paidOn.size(), 7u);
    for (const auto& [day, count] : paidOn) EXPECT_EQ(count, 1) << "day " << day;
    EXPECT_EQ(paidOn.rbegin()->first - paidOn.begin()->first, 6);
    EXPECT_EQ(Money(), expectedCoins);
    EXPECT_EQ(expectedCoins, 40 + 60 + 80 + 100 + 250);
    EXPECT_EQ(SaveStore::Load("Enlarge", 0), 1);
    EXPECT_EQ(SaveStore::Load("Magnet", 0), 1);
    EXPECT_EQ(SaveStore::Load("Compass", 0), 1);
    // A restart keeps it: the day is on the disk.
    SaveStore::ForgetCache();
    EXPECT_FALSE(DailyGift::Offer());
    now = Start + 7 * Day;
    EXPECT_EQ(DailyGift::Offer()->day, 1) << "after the week, the track again";
}

TEST_F(DailyGiftTest, AMissedDayOrAFinishedWeekStartsTheTrackAgain) {
    struct Step {
        std::time_t at;  // from Start
        int trackDay;
    };
    const Step steps[] = {{0, 1}, {Day, 2}, {2 * Day, 3}, {4 * Day, 1} /* a day missed */, {5 * Day, 2},
                          {6 * Day, 3}, {7 * Day, 4}, {8 * Day, 5}, {9 * Day, 6}, {10 * Day, 7}, {11 * Day, 1}};
    for (const Step& s : steps) {
        now = Start + s.at;
        SCOPED_TRACE(s.at / Day);
        auto gift = DailyGift::Claim();
        ASSERT_TRUE(gift);
        EXPECT_EQ(gift->day, s.trackDay);
    }
}

// A record that cannot be one is logged with its key; the player still gets a gift (from day
// 1) or, for a day in the future, none until that day has passed.
TEST_F(DailyGiftTest, BadSavedRecordsAreNamedAndNothingIsPaidTwice) {
    const int64_t today = DailyGift::LocalDay(Start);
    struct Case {
        const char* what;
        GiftRecordRaw stored;
        bool offered;
        int trackDay;
        const char* logged;
    };
    const Case cases[] = {
        {"negative day", {-9, 2}, true, 1, "\"dailyGift\": lastDay -9"},
        {"off the track", {static_cast<int>(today) - 1, 12}, true, 1, "\"dailyGift\": day 12"},
        {"set back", {static_cast<int>(today) + 3, 2}, false, 0, nullptr},
        {"yesterday", {static_cast<int>(today) - 1, 7}, true, 1, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveStore::Save(DailyGift::SaveKey, c.stored);
        log.Clear();
        auto gift = DailyGift::Offer();
        EXPECT_EQ(gift.has_value(), c.offered);
        if (gift) {
            EXPECT_EQ(gift->day, c.trackDay);
        }
        if (c.logged) {
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, c.logged)) << log.Dump();
        }
    }
    SaveStore::Save(DailyGift::SaveKey, std::string("soon"));
    log.Clear();
    EXPECT_TRUE(DailyGift::Offer());
    EXPECT_TRUE(log.Contains("dailyGift")) << log.Dump();
}
