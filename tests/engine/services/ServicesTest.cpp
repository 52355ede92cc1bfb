/*
 * Checks analytics and haptics through their static front ends, which pass each call to a
 * replaceable backend. With a memory backend the tests read back what was recorded; with the
 * default analytics backend they read the JSON lines file in the fixture's data folder. One test
 * drives the file backend directly, to give it a small size cap. A memory backend has to be
 * installed before the calls it should record.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include <nlohmann/json.hpp>

#include "../storage/StoreFixture.h"
#include "engine/services/Analytics.h"
#include "engine/services/HapticsService.h"

namespace Slurp::Test {
namespace {

using namespace Engine;

using AnalyticsTest = StoreFixture;

TEST_F(AnalyticsTest, TheMemoryBackendRecordsEventsInOrderWithTheirFields) {
    MemoryAnalytics& events = Analytics::UseMemoryBackend();
    Analytics::Progression(ProgressionStatus::Start, "LEVEL 7");
    Analytics::Design("Stars", {{"StarCount", 3}, {"LevelTime", 120.0f}, {"TimeSpent", 40.5}, {"Level", 7}});
    Analytics::Progression(ProgressionStatus::Complete, "LEVEL 7");
    ASSERT_EQ(events.events.size(), 3u);
    EXPECT_EQ(events.events[0].kind, AnalyticsEvent::Kind::Progression);
    EXPECT_EQ(events.events[0].status, ProgressionStatus::Start);
    EXPECT_EQ(events.events[0].name, "LEVEL 7");
    const AnalyticsFields& f = events.events[1].fields;
    ASSERT_EQ(f.size(), 4u);
    EXPECT_EQ(f[0].first, "StarCount");
    // std::get throws if the field holds another type, so this checks the stored type as well as
    // the value.
    EXPECT_EQ(std::get<int>(f[0].second), 3);
    EXPECT_EQ(std::get<double>(f[1].second), 120.0) << "a float field is a real";
    EXPECT_EQ(f[3].first, "Level");
    EXPECT_EQ(events.events[2].status, ProgressionStatus::Complete);
    // The memory backend takes the place of the file one, so nothing may reach the disk.
    EXPECT_FALSE(std::filesystem::exists(DataFile("analytics.jsonl")));
}

TEST_F(AnalyticsTest, TheDefaultBackendAppendsOneJsonLinePerEvent) {
    Analytics::Progression(ProgressionStatus::Start, "LEVEL 1");
    Analytics::Design("BuyBooster", {{"Type", std::string("Enlarge")}, {"Level", 1}});
    // Starts a second run on the same data folder; the file must be continued, not begun again.
    Restart();
    Analytics::Progression(ProgressionStatus::Complete, "LEVEL 1");
    std::istringstream lines(ReadText(DataFile("analytics.jsonl")));
    std::vector<nlohmann::ordered_json> parsed;
    // Every line has to parse on its own; a cut or merged line would throw here.
    for (std::string line; std::getline(lines, line);) parsed.push_back(nlohmann::ordered_json::parse(line));
    ASSERT_EQ(parsed.size(), 3u) << "appended across runs";
    EXPECT_EQ(parsed[0]["kind"], "progression");
    EXPECT_EQ(parsed[0]["status"], "start");
    EXPECT_EQ(parsed[0]["name"], "LEVEL 1");
    EXPECT_EQ(parsed[1]["name"], "BuyBooster");
    // ordered_json is needed for this: the plain json type sorts its keys and would put Level
    // before Type whatever the file says.
    EXPECT_EQ(parsed[1]["fields"].dump(), R"({"Type":"Enlarge","Level":1})") << "fields keep their order";
    EXPECT_EQ(parsed[2]["status"], "complete");
    EXPECT_TRUE(parsed[2].contains("time"));
}

// At its cap the file moves to analytics.jsonl.1 (one older file kept) and a fresh one starts;
// every line stays whole and none is lost but the oldest generation.
TEST_F(AnalyticsTest, TheFileRotatesAtItsSizeCapKeepingOneOlderFile) {
    const std::string file = DataFile("analytics.jsonl");
    AnalyticsEvent e;
    e.name = "Stars";
    // The extra 1 is the newline that ends each line in the file.
    const size_t line = FileAnalytics::ToJsonLine(e).size() + 1;
    FileAnalytics backend(file, line * 3);  // three lines a file
    // Events 1 to 3 fill the file exactly to the cap. The 4th moves it aside, and the 7th does so
    // again, replacing the older file that held 1 to 3.
    for (int i = 0; i < 7; ++i) backend.Send(e);
    auto lines = [](const std::string& text) { return std::count(text.begin(), text.end(), '\n'); };
    EXPECT_EQ(lines(ReadText(file)), 1) << "lines 7";
    EXPECT_EQ(lines(ReadText(file + ".1")), 3) << "lines 4-6; 1-3 are gone";
    EXPECT_LE(ReadText(file + ".1").size(), line * 3);
    EXPECT_FALSE(std::filesystem::exists(file + ".2"));
}

using HapticsTest = StoreFixture;

TEST_F(HapticsTest, PresetsReachTheBackend) {
    MemoryHaptics& pulses = HapticsService::UseMemoryBackend();
    HapticsService::Play(HapticPreset::LightImpact);
    HapticsService::Play(HapticPreset::HeavyImpact);
    EXPECT_EQ(pulses.played, (std::vector<HapticPreset>{HapticPreset::LightImpact, HapticPreset::HeavyImpact}));
}

TEST_F(HapticsTest, TheDesktopBackendIsQuietWithoutAController) {
    HapticsService::SetBackend(nullptr);
    HapticsService::Play(HapticPreset::HeavyImpact);  // headless: nothing, and no error
    // Looks at the whole log, so even a warning or an information line would fail the test.
    EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();
}

}  // namespace
}  // namespace Slurp::Test
