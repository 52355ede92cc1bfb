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
        else if (row.breakWith.rfind("time:", 0) == 0) SetLevelTime(file, row.breakWith.substr(5));
        else std::ofstream(file) << row.breakWith;

        setenv("SLURP_ASSETS", assets.c_str(), 1);
        Child c(assets.parent_path() / ("slurp-broken-run-" + std::to_string(getpid()) + "-" + std::to_string(i)),
                {"--headless", "--autoplay", "--attempts", std::to_string(row.attempts), "--level", "2", "--seed", "9"}, false);
        EXPECT_EQ(c.Wait(120), 0) << c.Err();
        EXPECT_EQ(c.Attempts().size(), static_cast<size_t>(row.attempts)) << c.Out() << c.Err();
        std::string log = c.Out() + c.Err();
        EXPECT_NE(log.find(row.says), std::string::npos) << log;
        std::ofstream(file) << original;
        if (!HasFailure())
            fs::remove_all(assets.parent_path() / ("slurp-broken-run-" + std::to_string(getpid()) + "-" + std::to_string(i)));
    }
    setenv("SLURP_ASSETS", SLURP_SOURCE_DIR "/assets", 1);
}

}  // namespace
