// The data folder's lock holds the folder, not a path: with the lock file deleted a second copy
// is still refused, and with the folder moved away (and a new one made at its path) each copy
// keeps to its own folder. Real child processes, played by the bot.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using Slurp::Test::Child;
using Slurp::Test::ReadAll;

struct Progress {
    int shown = 1, money = 0;
};
// What the save file in `folder` holds (shown level 1 and no coins when there is none).
Progress Saved(const fs::path& folder) {
    Progress p;
    nlohmann::json doc = nlohmann::json::parse(ReadAll(folder / "save.json"), nullptr, false);
    if (doc.is_discarded() || !doc.contains("entries")) return p;
    auto& e = doc["entries"];
    if (e.contains("displayLevel")) p.shown = e["displayLevel"]["value"].get<int>();
    if (e.contains("playerSaveData")) p.money = e["playerSaveData"]["value"]["money"].get<int>();
    return p;
}
// What the bot of `c` reported.
Progress Reported(const Child& c) {
    Progress p;
    for (auto& a : c.Attempts()) {
        // A daily gift the bot took on the main screen is in the wallet too.
        if (a.is_object() && a.contains("giftCoins")) p.money += a["giftCoins"].get<int>();
        if (a.is_object() && a["result"] == "completed") {
            ++p.shown;
            p.money += a["coins"].get<int>();
        }
    }
    return p;
}

// The save holds what the bot reported, or one completion more (saved just before the copy was
// stopped, not yet reported).
void ExpectSavedAsReported(const Progress& saved, const Progress& reported) {
    if (saved.shown == reported.shown) EXPECT_EQ(saved.money, reported.money);
    else {
        EXPECT_EQ(saved.shown, reported.shown + 1);
        EXPECT_GT(saved.money, reported.money);
    }
}

class FolderLockTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("slurp-folderlock-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(root);
    }
    // A copy playing level after level in `data` until stopped.
    static std::vector<std::string> Playing(int seed) {
        return {"--headless", "--autoplay", "--attempts", "1000", "--seed", std::to_string(seed)};
    }
    fs::path root;
};

TEST_F(FolderLockTest, DeletingTheLockFileDoesNotLetASecondCopyIn) {
    const std::string data = (root / "data").string();
    Child first(root / "first", Playing(1), false, &data);
    ASSERT_TRUE(first.WaitForAttempts(1, 60)) << first.Err();
    fs::remove(fs::path(data) / ".lock");
    Child second(root / "second", Playing(2), false, &data);
    EXPECT_EQ(second.Wait(30), 3) << second.Err();
    EXPECT_NE(second.Err().find("another copy of Slurp is using the data folder"), std::string::npos) << second.Err();
    EXPECT_TRUE(second.Attempts().empty()) << "the second copy played";
    kill(first.Pid(), SIGTERM);
    EXPECT_EQ(first.Wait(30), 0) << first.Err();
    SCOPED_TRACE("the folder holds the first copy's progress and nothing else");
    ExpectSavedAsReported(Saved(data), Reported(first));
}

TEST_F(FolderLockTest, AFolderMovedAwayKeepsItsCopysSavesAndTheNewOneGetsNoneOfThem) {
    const fs::path data = root / "data", moved = root / "moved";
    const std::string dataArg = data.string();
    Child first(root / "first", Playing(1), false, &dataArg);
    ASSERT_TRUE(first.WaitForAttempts(1, 60)) << first.Err();
    fs::rename(data, moved);
    fs::create_directories(data);
    // A second copy takes the new folder at the old path and plays there.
    Child second(root / "second", {"--headless", "--autoplay", "--attempts", "2", "--seed", "2"}, false, &dataArg);
    EXPECT_EQ(second.Wait(120), 0) << second.Err();
    ASSERT_TRUE(first.WaitForAttempts(static_cast<int>(first.Attempts().size()) + 1, 60)) << "the first copy plays on";
    kill(first.Pid(), SIGTERM);
    EXPECT_EQ(first.Wait(30), 0) << first.Err();

    Progress inNew = Saved(data), fromSecond = Reported(second);
    EXPECT_EQ(inNew.shown, 3) << "the new folder holds the second copy's two completions only";
    EXPECT_EQ(inNew.money, fromSecond.money);
    SCOPED_TRACE("the first copy's saves went on into its own, moved folder");
    EXPECT_GT(Reported(first).shown, 2);
    ExpectSavedAsReported(Saved(moved), Reported(first));
}

// A full disk (no file may grow: every save fails) never closes the game: it plays its frames,
// and the exit says progress was not saved, with its own exit code.
TEST_F(FolderLockTest, AFullDiskPlaysOnAndTheExitSaysProgressWasNotSaved) {
    fs::create_directories(root / "data");
    const std::string command = "trap '' XFSZ; ulimit -f 0; exec " SLURP_BINARY " --headless --frames 120 --data-dir " +
                                (root / "data").string() + " 2>&1";
    FILE* out = ::popen(command.c_str(), "r");
    ASSERT_NE(out, nullptr);
    std::string text;
    char buffer[4096];
    for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, out)) > 0;) text.append(buffer, n);
    const int status = ::pclose(out);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 74) << status << "\n" << text;
    EXPECT_NE(text.find("headless: ran 120 frames"), std::string::npos) << text;
    EXPECT_NE(text.find("progress could NOT be saved"), std::string::npos) << text;
}

}  // namespace
