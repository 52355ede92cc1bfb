/*
 * Writes small JSON files into the fixture's assets folder, loads them as TestLevelData by path
 * without the extension, and checks the fields and the log. The first test takes a good file,
 * where members the JSON leaves out keep their C++ defaults. The parameterized suite takes faulty
 * files and separates two outcomes: a bad field is reported and the asset still loads, while a bad
 * type or bad syntax yields null.
 */
#include <gtest/gtest.h>

#include "../storage/StoreFixture.h"
#include "TestTypes.h"
#include "engine/assets/Resources.h"

namespace Slurp::Test {
namespace {

using namespace Engine;

using DataAssetTest = StoreFixture;

TEST_F(DataAssetTest, FieldsAreReadAndMissingOnesKeepTheirDefaults) {
    Asset("LevelData/Level4.json", R"({"type": "TestLevelData", "bonusLevel": true,
        "targets": [{"collectibleName": "Maki", "requiredAmount": 3}, {"collectibleName": "Nigiri"}]})");
    auto d = Resources::Load<TestLevelData>("LevelData/Level4");
    ASSERT_TRUE(d);
    EXPECT_EQ(d->levelTimeInSeconds, 300);
    EXPECT_TRUE(d->bonusLevel);
    EXPECT_EQ(d->coinRewardsByStars, (std::vector<int>{33, 66, 100}));
    ASSERT_EQ(d->targets.size(), 2u);
    EXPECT_EQ(d->targets[0].collectibleName, "Maki");
    EXPECT_EQ(d->targets[0].requiredAmount, 3);
    // The second target gives no requiredAmount, so the 0 comes from Target's own default; the
    // list elements are built before they are read into.
    EXPECT_EQ(d->targets[1].requiredAmount, 0);
    EXPECT_EQ(d->Name(), "Level4");
    EXPECT_EQ(d->TypeName(), "TestLevelData");
    EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();
}

struct BadData {
    const char* name;
    const char* json;
    // Expected right after the file name; for a bad field it begins with the path to it, such as
    // targets[0].name.
    const char* error;
    bool loads;  // an asset still comes back (with what could be read)
};

class BadDataAssetTest : public StoreFixture, public ::testing::WithParamInterface<BadData> {};

TEST_P(BadDataAssetTest, NamesTheFileAndTheField) {
    Asset("LevelData/Bad.json", GetParam().json);
    auto d = Resources::Load<TestLevelData>("LevelData/Bad");
    EXPECT_EQ(static_cast<bool>(d), GetParam().loads);
    EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("LevelData/Bad.json: ") + GetParam().error)) << log.Dump();
    if (d) {
        // 120 differs from the default of 300, so the value must have come from the file.
        EXPECT_EQ(d->levelTimeInSeconds, 120) << "the good fields are read";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Files, BadDataAssetTest,
    ::testing::Values(BadData{"UnknownField", R"({"type": "TestLevelData", "levelTimeInSeconds": 120, "timeLimit": 3})",
                              "field \"timeLimit\": unknown field", true},
                      BadData{"UnknownNestedField",
                              R"({"type": "TestLevelData", "levelTimeInSeconds": 120, "targets": [{"name": "x"}]})",
                              "field \"targets[0].name\": unknown field", true},
                      BadData{"WrongType", R"({"type": "TestLevelData", "levelTimeInSeconds": 120, "bonusLevel": 1})",
                              "field \"bonusLevel\": expected a boolean, found an integer", true},
                      BadData{"NotAnInteger",
                              R"({"type": "TestLevelData", "levelTimeInSeconds": 120, "coinRewardsByStars": [1.5]})",
                              "field \"coinRewardsByStars[0]\": expected a 32-bit integer, found 1.5", true},
                      BadData{"NoType", R"({"levelTimeInSeconds": 120})", "\"type\" is missing", false},
                      BadData{"UnknownType", R"({"type": "Nope"})", "unknown data asset type \"Nope\"", false},
                      BadData{"Malformed", "{\"type\": \"TestLevelData\",\n \"levelTimeInSeconds\": 12O}",
                              "malformed JSON at line 2, column 26", false}),
    [](const ::testing::TestParamInfo<BadData>& p) { return std::string(p.param.name); });

}  // namespace
}  // namespace Slurp::Test
