// A fatal signal leaves a report in the data folder, and the next start says so once.
#include <gtest/gtest.h>

#include "ChildProcess.h"

namespace {

using Slurp::Test::Child;
using Slurp::Test::ReadAll;
namespace fs = std::filesystem;

TEST(CrashReportTest, ASegfaultWritesAReportAndTheNextStartSaysSoOnce) {
    const fs::path root = fs::temp_directory_path() / ("slurp-crash-" + std::to_string(getpid()));
    // A process id can come round again, so leftovers under the same name are cleared first.
    fs::remove_all(root);
    const std::string data = (root / "data").string();
    // All three runs get the same data folder through `&data`, while each keeps its own folder for
    // out.txt and err.txt. Left to its default, Child would give every run separate data, and the
    // second would find no report.
    Child game(root / "crashed", {"--headless", "--autoplay", "--attempts", "0", "--seed", "4"}, false, &data);
    // Killed mid-game, once the bot has finished an attempt (its progress is being saved).
    ASSERT_TRUE(game.WaitForAttempts(1, 90)) << game.Err();
    kill(game.Pid(), SIGSEGV);
    // Wait turns death by a signal into 128 plus its number, 128 + 11 = 139 for SIGSEGV on Linux;
    // a process that hangs gives -1.
    EXPECT_EQ(game.Wait(30), 128 + SIGSEGV) << game.Err();

    // Read before the next start, whose last-crash-report.txt must hold this same text.
    const std::string report = ReadAll(fs::path(data) / "crash-report.txt");
    EXPECT_NE(report.find("crashed: SIGSEGV"), std::string::npos) << report;
    EXPECT_NE(report.find(" " SLURP_VERSION " "), std::string::npos) << report;
    EXPECT_NE(report.find("#0"), std::string::npos) << "a stack, frame by frame:\n" << report;
    EXPECT_NE(report.find("saves:"), std::string::npos) << report;
    EXPECT_NE(game.Err().find("a report was written to " + data + "/crash-report.txt"), std::string::npos) << game.Err();

    Child next(root / "next", {"--headless", "--frames", "2"}, false, &data);
    ASSERT_EQ(next.Wait(60), 0) << next.Err();
    EXPECT_NE(next.Err().find("the last run crashed; its report is in " + data + "/last-crash-report.txt"), std::string::npos)
        << next.Err();
    EXPECT_EQ(ReadAll(fs::path(data) / "last-crash-report.txt"), report);
    EXPECT_NE(ReadAll(fs::path(data) / "analytics.jsonl"), "") << "the bot's progress is still there";

    Child third(root / "third", {"--headless", "--frames", "2"}, false, &data);
    ASSERT_EQ(third.Wait(60), 0) << third.Err();
    EXPECT_EQ(third.Err().find("crashed"), std::string::npos) << "said once: " << third.Err();
    // A failed run keeps its folder, with the output files and the report, for inspection.
    if (!::testing::Test::HasFailure()) fs::remove_all(root);
}

}  // namespace
