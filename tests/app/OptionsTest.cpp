// The command line as a tester types it: values the runner cannot honour are refused with a
// message and exit code 2 (never silently replaced), and a second copy of the game on the
// same data folder is refused while the first plays.
#include <gtest/gtest.h>

#include "ChildProcess.h"

namespace {

using Slurp::Test::Child;
namespace fs = std::filesystem;

// Runs the game as real child processes and judges them by exit code, error output and the files
// they leave. Each test works under its own temporary folder, named from the process id and the
// test name, so parallel runs do not collide. Every child gets a subfolder of it, and the whole
// tree is kept when a test fails, so its output can be inspected.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("slurp-options-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(root);
    }
    fs::path root;
};

TEST_F(OptionsTest, OptionsTheRunnerCannotHonourAreRefused) {
    struct Row {
        const char* name;
        std::vector<std::string> args;
        std::string dataDir;  // empty: a fresh one
        int exitCode;
        const char* says;
    };
    // An ordinary file standing where a data folder is expected. The inner block closes the
    // stream, so the content is written before any child starts.
    std::string file = (root / "a-file").string();
    { std::ofstream(file) << "x"; }
    // The seed rows sit on both sides of the 32-bit unsigned limit: 4294967295 is accepted, one
    // more is refused.
    const std::vector<Row> rows = {
        {"largest seed", {"--headless", "--frames", "2", "--seed", "4294967295"}, "", 0, ""},
        {"negative seed", {"--headless", "--frames", "2", "--seed", "-1"}, "", 2, "--seed needs a whole number"},
        {"seed too large", {"--headless", "--frames", "2", "--seed", "4294967296"}, "", 2, "--seed needs a whole number"},
        {"screenshot without a window", {"--headless", "--screenshot", (root / "x.png").string()}, "", 2, "needs a window"},
        {"empty data folder", {"--headless", "--frames", "2"}, "", 2, "--data-dir needs a folder"},
        {"data folder is a file", {"--headless", "--frames", "2"}, file, 2, "cannot be used"},
        {"data folder is /dev/null", {"--headless", "--frames", "2"}, "/dev/null", 2, "cannot be used"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        std::string dir = row.dataDir;
        // An empty dataDir normally means that no folder is passed, so the row that wants an empty
        // path handed over is recognised by its name. Renaming that row changes what it tests.
        bool emptyDir = std::string(row.name) == "empty data folder";
        Child c(root / std::to_string(i), row.args, false, emptyDir || !dir.empty() ? &dir : nullptr);
        EXPECT_EQ(c.Wait(30), row.exitCode) << c.Err();
        EXPECT_NE(c.Err().find(row.says), std::string::npos) << c.Err();
    }
    // The refused screenshot run must not have written its picture either.
    EXPECT_FALSE(fs::exists(root / "x.png"));
}

TEST_F(OptionsTest, AttemptsZeroPlaysUntilStopped) {
    // Two finished attempts show that zero is not taken as a limit already reached; the run then
    // ends only by the signal.
    Child c(root / "run", {"--headless", "--autoplay", "--attempts", "0", "--seed", "5"}, false);
    ASSERT_TRUE(c.WaitForAttempts(2, 90)) << c.Err();
    kill(c.Pid(), SIGTERM);
    EXPECT_EQ(c.Wait(30), 0) << c.Err();
}

TEST_F(OptionsTest, ASecondCopyOnTheSameDataFolderIsRefused) {
    std::string data = (root / "shared").string();
    Child first(root / "first", {"--headless", "--frames", "100000000"}, false, &data);
    // The first copy holds the folder once its lock file names it.
    auto until = Slurp::Test::Clock::now() + std::chrono::seconds(30);
    // Waiting for the pid, not just for the file, keeps the second copy from starting before the
    // first has claimed the folder.
    while (Slurp::Test::ReadAll(data + "/.lock").find(std::to_string(first.Pid())) == std::string::npos &&
           Slurp::Test::Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Child second(root / "second", {"--headless", "--frames", "2"}, false, &data);
    EXPECT_EQ(second.Wait(30), 3) << second.Err();
    EXPECT_NE(second.Err().find("another copy of Slurp is using the data folder"), std::string::npos) << second.Err();
    // The first copy must still be running here and end normally, undisturbed by the refused one.
    kill(first.Pid(), SIGTERM);
    EXPECT_EQ(first.Wait(30), 0) << first.Err();
}

}  // namespace
