// Broken content never locks the game: with a level's data or template missing, a countdown
// of no time, a screen's open clip missing or cut, or no main screen at all, the bot still
// plays two attempts (the second starts only once the first end screen has shown its button),
// and the log names what is wrong.
#include <gtest/gtest.h>


#include "ChildProcess.h"

namespace {

using Slurp::Test::Child;
namespace fs = std::filesystem;

class BrokenAssetsTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        assets = fs::temp_directory_path() / ("slurp-broken-assets-" + std::to_string(getpid()));
        fs::remove_all(assets);
        fs::copy(SLURP_SOURCE_DIR "/assets", assets, fs::copy_options::recursive);
    }
    static void TearDownTestSuite() { fs::remove_all(assets); }
    static fs::path assets;
};
fs::path BrokenAssetsTest::assets;

void SetLevelTime(const fs::path& file, const std::string& seconds) {
    nlohmann::json j = nlohmann::json::parse(Slurp::Test::ReadAll(file));
    j["levelTimeInSeconds"] = nlohmann::json::parse(seconds);
    std::ofstream(file) << j.dump(2);
}

// Sets the first `"key": <number>` (a list when `value` is one) of the file to `value`, as an
// author's typo would.
void SetFirst(const fs::path& file, const std::string& key, const std::string& value) {
    // A plain scan rather than std::regex: GCC 12's regex headers draw false maybe-uninitialized
    // warnings at -O1, which the sanitizer build turns into errors.
    std::string text = Slurp::Test::ReadAll(file);
    const std::string name = "\"" + key + "\":";
    size_t begin = std::string::npos, end = std::string::npos;
    for (size_t at = text.find(name); at != std::string::npos && end == std::string::npos; at = text.find(name, at + 1)) {
        const size_t b = text.find_first_not_of(' ', at + name.size());
        if (b == std::string::npos) break;
        size_t e = std::string::npos;
        if (value[0] == '[') {
            if (text[b] == '[' && (e = text.find(']', b)) != std::string::npos) ++e;
        } else {
            const size_t digits = b + (text[b] == '-' ? 1 : 0);
            if (digits < text.size() && text[digits] >= '0' && text[digits] <= '9')
                e = text.find_first_not_of("0123456789.e+", digits);
        }
        if (e != std::string::npos) begin = b, end = e;
    }
    ASSERT_NE(end, std::string::npos) << key;
    text.replace(begin, end - begin, value);
    std::ofstream(file) << text;
}

TEST_F(BrokenAssetsTest, EveryAttemptStillEnds) {
    struct Row {
        const char* name;
        const char* file;       // under assets/
        std::string breakWith;  // "" deletes it, "time:N" sets the level time, else new content
        const char* says;       // in the log
        int attempts = 2;
    };
    const std::vector<Row> rows = {
        {"no level data", "LevelData/Level2.json", "", "no level data \"LevelData/Level2\""},
        {"no level template", "Levels/Level2.json", "", "no level template \"Levels/Level2\""},
        {"no time", "LevelData/Level2.json", "time:0", "levelTimeInSeconds 0 is not a time"},
        {"negative time", "LevelData/Level2.json", "time:-5", "levelTimeInSeconds -5 is not a time"},
        {"no open clip", "UI/Clips/OpenPopup.json", "", "OpenPopup"},
        {"cut open clip", "UI/Clips/OpenPopup.json", "{\"name\": \"OpenPopup\", \"tra", "OpenPopup"},
        {"a font that is a folder", "Fonts/Quicksand-Bold.ttf", "folder", "Asset \"Fonts/Quicksand-Bold.ttf\" is not a file"},
        {"no level-complete screen", "UI/Screens/LevelCompletePanel.json", "", "has no level-complete screen"},
        {"no targets", "LevelData/Level2.json", "set:targets=[]", "could never be won; it plays as a bonus level"},
        {"a target of 100000", "LevelData/Level2.json", "set:requiredAmount=100000",
         "field \"targets[0].requiredAmount\": is 100000, outside 0..1000"},
        {"a countdown of 1e9 s", "LevelData/Level2.json", "set:levelTimeInSeconds=1000000000", "more than 3600 s"},
        {"a reward near INT_MAX", "LevelData/Level2.json", "set:coinRewardsByStars=[2147483000, 2147483000, 2147483000]",
         "coinRewardsByStars[0]\" is 2147483000"},
        {"a negative price", "Boosters/Magnet.json", "set:price=-1000", "field \"price\": is -1000, outside 0..1000000"},
        {"an absurd count", "Boosters/Magnet.json", "set:count=2147483647", "field \"count\": is 2147483647, outside 0..99"},
        {"rows -4", "Levels/Level2.json", "set:rows=-4", "\"rows\": is -4, outside 1..100"},
        {"scale -3", "Levels/Level2.json", "set:scale=-3", "\"scale\": is -3, outside 0.01..100"},
        {"mass -1", "Items/Sushi/Nigiri.json", "set:mass=-1", "\"mass\": is -1, outside"},
        // One attempt: the next level's free booster offer waits for a tap the bot gives only
        // after a main screen.
        {"no main screen", "UI/Screens/MainPanel.json", "", "has no main screen", 1},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        fs::path file = assets / row.file;
        std::string original = Slurp::Test::ReadAll(file);
        if (row.breakWith.empty()) fs::remove(file);
        else if (row.breakWith == "folder") {
            fs::remove(file);
            fs::create_directory(file);
        } else if (row.breakWith.rfind("time:", 0) == 0) SetLevelTime(file, row.breakWith.substr(5));
        else if (row.breakWith.rfind("set:", 0) == 0) {
            const std::string kv = row.breakWith.substr(4);
            SetFirst(file, kv.substr(0, kv.find('=')), kv.substr(kv.find('=') + 1));
        } else std::ofstream(file) << row.breakWith;

        setenv("SLURP_ASSETS", assets.c_str(), 1);
        Child c(assets.parent_path() / ("slurp-broken-run-" + std::to_string(getpid()) + "-" + std::to_string(i)),
                {"--headless", "--autoplay", "--attempts", std::to_string(row.attempts), "--level", "2", "--seed", "9"}, false);
        EXPECT_EQ(c.Wait(120), 0) << c.Err();
        EXPECT_EQ(c.Attempts().size(), static_cast<size_t>(row.attempts)) << c.Out() << c.Err();
        std::string log = c.Out() + c.Err();
        EXPECT_NE(log.find(row.says), std::string::npos) << log;
        if (fs::is_directory(file)) fs::remove(file);
        std::ofstream(file, std::ios::binary) << original;
        if (!HasFailure())
            fs::remove_all(assets.parent_path() / ("slurp-broken-run-" + std::to_string(getpid()) + "-" + std::to_string(i)));
    }
    setenv("SLURP_ASSETS", SLURP_SOURCE_DIR "/assets", 1);
}

// Without its boot or game scene there is no game: the run ends at once with a line that says
// so and the fatal exit code, instead of a window that never moves on.
TEST_F(BrokenAssetsTest, AMissingOrBrokenSceneEndsTheRun) {
    struct Row {
        const char* file;
        std::string breakWith;  // "" deletes it
        const char* says;
    };
    const std::vector<Row> rows = {
        {"Scenes/Boot.json", "", "the game cannot run: its scene \"Boot\" (\"Scenes/Boot.json\") is missing or broken"},
        {"Scenes/Game.json", "{\"name\": \"Game\", \"chil", "its scene \"Game\" (\"Scenes/Game.json\") is missing or broken"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].file);
        fs::path file = assets / rows[i].file;
        std::string original = Slurp::Test::ReadAll(file);
        if (rows[i].breakWith.empty()) fs::remove(file);
        else std::ofstream(file) << rows[i].breakWith;
        setenv("SLURP_ASSETS", assets.c_str(), 1);
        fs::path run = assets.parent_path() / ("slurp-broken-scene-" + std::to_string(getpid()) + "-" + std::to_string(i));
        Child c(run, {"--headless", "--autoplay", "--attempts", "1"}, false);
        EXPECT_EQ(c.Wait(60), 70) << c.Err();
        EXPECT_NE(c.Err().find(rows[i].says), std::string::npos) << c.Err();
        std::ofstream(file) << original;
        if (!HasFailure()) fs::remove_all(run);
    }
    setenv("SLURP_ASSETS", SLURP_SOURCE_DIR "/assets", 1);
}

}  // namespace
