// Every way the process ends goes through one shutdown: the frame finishes, the stores are
// flushed, the scenes unload, the services are disposed and the process-wide registries are
// torn down before any static destructor. Each row ends a real child process one way and
// checks its exit code, that no sanitizer spoke, and that its saves are readable and complete.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "ChildProcess.h"

namespace {

namespace fs = std::filesystem;
using Slurp::Test::Child;
using Slurp::Test::ReadAll;

// A save file of the game: parsed, or null when it is missing or broken.
nlohmann::json Entries(const fs::path& file) {
    if (!fs::exists(file)) return nullptr;
    nlohmann::json doc = nlohmann::json::parse(ReadAll(file), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("entries")) return nlohmann::json("broken");
    return doc["entries"];
}

void ExpectStoresSound(const Child& c) {
    for (auto& e : fs::directory_iterator(c.Data()))
        EXPECT_EQ(e.path().filename().string().find(".tmp-"), std::string::npos) << "half-written file left: " << e.path();
    nlohmann::json save = Entries(c.Data() / "save.json");
    ASSERT_TRUE(save.is_object()) << "save.json unreadable: " << ReadAll(c.Data() / "save.json");
    EXPECT_TRUE(save.contains("playerSaveData")) << save.dump();
    nlohmann::json prefs = Entries(c.Data() / "prefs.json");
    EXPECT_TRUE(prefs.is_null() || prefs.is_object()) << "prefs.json unreadable";
}

void ExpectNoSanitizerReport(const Child& c) {
    std::string err = c.Err();
    for (const char* word : {"AddressSanitizer", "LeakSanitizer", "UndefinedBehaviorSanitizer", "runtime error:"})
        EXPECT_EQ(err.find(word), std::string::npos) << err;
}

class ShutdownTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("slurp-shutdown-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(root);
    }
    fs::path root;
};

struct EndRow {
    const char* name;
    std::vector<std::string> args;
    bool window;
    int exitCode;
};

TEST_F(ShutdownTest, EveryWayOutFlushesAndTearsDownInOrder) {
    const std::vector<EndRow> rows = {
        {"end of a headless run", {"--headless", "--frames", "240"}, false, 0},
        {"quit from the game", {"--headless", "--frames", "100000", "--simulate", "quit@240"}, false, 0},
        {"window closed", {"--size", "90x160", "--frames", "100000", "--simulate", "close@120"}, true, 0},
        {"platform terminates the app", {"--size", "90x160", "--frames", "100000", "--simulate", "terminate@120"}, true, 0},
        {"exit() mid-frame", {"--headless", "--frames", "100000", "--simulate", "exit@240"}, false, 0},
        {"fatal error", {"--headless", "--frames", "100000", "--simulate", "fatal@240"}, false, 70},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(rows[i].name);
        Child c(root / std::to_string(i), rows[i].args, rows[i].window);
        EXPECT_EQ(c.Wait(60), rows[i].exitCode) << c.Err();
        ExpectNoSanitizerReport(c);
        ExpectStoresSound(c);
        if (rows[i].exitCode == 70) {
            EXPECT_NE(c.Err().find("fatal error"), std::string::npos) << c.Err();
        }
    }
}

// A signal mid-play (also while a completion is being saved) ends the run after the frame:
// exit 0, and the save holds every completion the bot reported, with level and shown level
// agreeing.
TEST_F(ShutdownTest, TerminationSignalsMidPlayExitCleanlyWithProgressKept) {
    std::mt19937 rng(424242);
    std::uniform_int_distribution<int> delayMs(0, 400);
    const std::vector<int> signals = {SIGTERM, SIGINT, SIGTERM, SIGTERM, SIGINT, SIGTERM};
    for (size_t round = 0; round < signals.size(); ++round) {
        SCOPED_TRACE("round " + std::to_string(round) + " signal " + std::to_string(signals[round]));
        Child c(root / std::to_string(round),
                {"--headless", "--autoplay", "--attempts", "1000", "--seed", std::to_string(round + 1)}, false);
        ASSERT_TRUE(c.WaitForAttempts(1, 60)) << c.Err();
        std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
        kill(c.Pid(), signals[round]);
        EXPECT_EQ(c.Wait(30), 0) << c.Err();
        ExpectNoSanitizerReport(c);
        ExpectStoresSound(c);

        int completed = 0, coins = 0;
        for (auto& a : c.Attempts())
            if (a.is_object() && a["result"] == "completed") {
                ++completed;
                coins += a["coins"].get<int>();
            }
        nlohmann::json save = Entries(c.Data() / "save.json");
        ASSERT_TRUE(save.is_object());
        int shown = save.contains("displayLevel") ? save["displayLevel"]["value"].get<int>() : 1;
        int level = save.contains("level") ? save["level"]["value"].get<int>() : 1;
        // A completion may have been saved just before the signal and not yet reported.
        EXPECT_GE(shown, 1 + completed);
        EXPECT_LE(shown, 2 + completed);
        EXPECT_EQ(level, shown <= 20 ? shown : 10 + (shown - 21) % 11) << "level and shown level disagree";
        EXPECT_GE(save["playerSaveData"]["value"]["money"].get<int>(), coins) << "coins paid were lost";
        EXPECT_NE(c.Err().find("stopped by signal"), std::string::npos) << c.Err();
    }
}

}  // namespace

namespace {

// A kill -9 at any moment (also while a completion is being written) leaves coins, level and
// shown level agreeing: they reach the disk in one write, so a level is never paid twice nor
// its shown number left behind; and every completion the bot reported is on the disk.
TEST_F(ShutdownTest, AKillAtAnyMomentLeavesACompletionWholeOrAbsent) {
    std::mt19937 rng(777);
    std::uniform_int_distribution<int> delayMs(0, 1500);
    int checked = 0;
    for (int batch = 0; batch < 3; ++batch) {
        std::vector<std::unique_ptr<Child>> children;
        std::vector<int> delays;
        for (int i = 0; i < 8; ++i) {
            children.push_back(std::make_unique<Child>(root / ("k" + std::to_string(batch * 8 + i)),
                                                       std::vector<std::string>{"--headless", "--autoplay", "--attempts", "1000",
                                                                                "--seed", std::to_string(100 + batch * 8 + i)},
                                                       false));
            delays.push_back(i % 3 == 0 ? 0 : delayMs(rng));  // some right as a result line shows
        }
        // Each is killed at a random moment after its first completion (a slow machine or a
        // sanitizer build takes longer to get there).
        for (size_t i = 0; i < children.size(); ++i) {
            children[i]->WaitForAttempts(1, 120);
            std::this_thread::sleep_for(std::chrono::milliseconds(delays[i]));
            kill(children[i]->Pid(), SIGKILL);
        }
        for (auto& c : children) {
            c->Wait(10);
            nlohmann::json save = Entries(c->Data() / "save.json");
            if (save.is_null()) continue;  // killed before its first save
            ASSERT_TRUE(save.is_object()) << "unreadable save after a kill";
            if (!save.contains("displayLevel")) continue;  // no completion yet
            int shown = save["displayLevel"]["value"].get<int>();
            int level = save["level"]["value"].get<int>();
            int money = save["playerSaveData"]["value"]["money"].get<int>();
            // The bot takes one day's gift on its fixed day: those coins are in the wallet too.
            if (save.contains("dailyGift")) money -= save["dailyGift"]["value"]["coins"].get<int>();
            EXPECT_EQ(level, shown <= 20 ? shown : 10 + (shown - 21) % 11) << "level and shown level disagree";
            std::vector<int> paid;
            for (auto& a : c->Attempts())
                if (a.is_object() && a["result"] == "completed") paid.push_back(a["coins"].get<int>());
            size_t saved = static_cast<size_t>(shown - 1);  // completions on the disk
            int sum = 0;
            for (size_t k = 0; k < std::min(saved, paid.size()); ++k) sum += paid[k];
            EXPECT_LE(paid.size(), saved) << "a completion was reported before it was on the disk";
            if (paid.size() >= saved) EXPECT_EQ(money, sum) << "coins and levels were saved apart";
            else {
                EXPECT_EQ(paid.size() + 1, saved) << "more completions saved than played";
                EXPECT_GT(money, sum);
            }
            ++checked;
        }
    }
    EXPECT_GE(checked, 20) << "too few runs got as far as a completion";
}

}  // namespace
