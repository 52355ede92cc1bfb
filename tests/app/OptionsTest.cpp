// The command line as a tester types it: values the runner cannot honour are refused with a
// message and exit code 2 (never silently replaced), and a second copy of the game on the
// same data folder is refused while the first plays.
#include <gtest/gtest.h>

#include "ChildProcess.h"
#include "app/AppOptions.h"
#include "app/Demos.h"

namespace {

using Slurp::Test::Child;
namespace fs = std::filesystem;

// The command line is checked from two sides: real child processes show the exit codes, messages
// and files a tester would see, and ParseOptions called in this process shows the values it
// yields. Each fixture test works under its own root folder, and every child gets a subfolder
// there, with a data folder passed by pointer when the test picks one. A child's output is read
// after Wait has returned its exit code, except in failure messages. Children that would run on
// are ended with SIGTERM and must still exit with 0.
class OptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        root = fs::temp_directory_path() / ("slurp-options-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A failed run keeps its folder, and process ids come round again, so leftovers may sit at
        // this path; removing a missing path is no error.
        fs::remove_all(root);
        // The refusal test writes a file straight into root before any child starts, so the folder
        // must exist by then.
        fs::create_directories(root);
    }
    void TearDown() override {
        // After a failure the children's files stay on disk to be looked at.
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
        // A fragment that must occur somewhere in stderr, not the whole message.
        const char* says;
    };
    std::string file = (root / "a-file").string();
    { std::ofstream(file) << "x"; }
    // The limits are tested from both sides where it matters: seed 4294967295 (2^32 - 1) runs and
    // 4294967296 is refused, while width 16385 is one past the largest allowed.
    const std::vector<Row> rows = {
        {"largest seed", {"--headless", "--frames", "2", "--seed", "4294967295"}, "", 0, ""},
        {"negative seed", {"--headless", "--frames", "2", "--seed", "-1"}, "", 2, "--seed needs a whole number"},
        {"seed too large", {"--headless", "--frames", "2", "--seed", "4294967296"}, "", 2, "--seed needs a whole number"},
        {"screenshot without a window", {"--headless", "--screenshot", (root / "x.png").string()}, "", 2, "needs a window"},
        {"empty data folder", {"--headless", "--frames", "2"}, "", 2, "--data-dir needs a folder"},
        {"data folder is a file", {"--headless", "--frames", "2"}, file, 2, "cannot be used"},
        {"data folder is /dev/null", {"--headless", "--frames", "2"}, "/dev/null", 2, "cannot be used"},
        {"size with trailing junk", {"--headless", "--frames", "2", "--size", "5x5junk"}, "", 2, "--size needs WIDTHxHEIGHT"},
        {"size beyond int", {"--headless", "--frames", "2", "--size", "99999999999x5"}, "", 2, "--size needs WIDTHxHEIGHT"},
        {"size too large", {"--headless", "--frames", "2", "--size", "16385x5"}, "", 2, "from 1 to 16384"},
        {"size of nothing", {"--headless", "--frames", "2", "--size=0x5"}, "", 2, "--size needs WIDTHxHEIGHT"},
        {"size with a sign", {"--headless", "--frames", "2", "--size", "+5x5"}, "", 2, "--size needs WIDTHxHEIGHT"},
        {"level not a number", {"--headless", "--level", "3x"}, "", 2, "--level needs a whole number"},
        {"unknown option", {"--headless", "--frobnicate"}, "", 2, "--frobnicate"},
        {"stray argument", {"--headless", "--frames", "2", "stray"}, "", 2, "stray"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(row.name);
        std::string dir = row.dataDir;
        // An empty dataDir normally means no folder is passed, but this one row tests the empty
        // value itself. It is picked out by its name, so renaming the row means changing this
        // string too.
        bool emptyDir = std::string(row.name) == "empty data folder";
        // The condition groups as (emptyDir || !dir.empty()) ? &dir : nullptr.
        Child c(root / std::to_string(i), row.args, false, emptyDir || !dir.empty() ? &dir : nullptr);
        EXPECT_EQ(c.Wait(30), row.exitCode) << c.Err();
        EXPECT_NE(c.Err().find(row.says), std::string::npos) << c.Err();
    }
    EXPECT_FALSE(fs::exists(root / "x.png"));
}

TEST_F(OptionsTest, HelpAndVersionGoToStdoutAndExitZero) {
    Child help(root / "help", {"--help"}, false);
    ASSERT_EQ(help.Wait(30), 0) << help.Err();
    EXPECT_EQ(help.Err(), "");
    // Every option on a line of its own, with its help on the same line.
    for (const Slurp::App::OptionInfo& o : Slurp::App::OptionList()) {
        // The closing space ends the name or value, so an option whose name merely begins the same
        // way cannot match.
        std::string line = "  " + o.name + (o.value.empty() ? "" : " " + o.value) + " ";
        size_t at = help.Out().find(line);
        ASSERT_NE(at, std::string::npos) << o.name << "\n" << help.Out();
        // The search is cut at the next newline, so help text printed under another option does
        // not count.
        EXPECT_NE(help.Out().substr(at, help.Out().find('\n', at) - at).find(o.help), std::string::npos) << o.name;
    }
    // With an empty list the loop above would pass without checking anything.
    EXPECT_GE(Slurp::App::OptionList().size(), 18u);

    Child version(root / "version", {"--version"}, false);
    ASSERT_EQ(version.Wait(30), 0) << version.Err();
    EXPECT_NE(version.Out().find(" " SLURP_VERSION "\n"), std::string::npos) << version.Out();

    // `--demo` alone lists every demo with what it shows, and plays nothing.
    Child demos(root / "demos", {"--demo", "--headless"}, false);
    ASSERT_EQ(demos.Wait(30), 0) << demos.Err();
    EXPECT_EQ(demos.Err(), "");
    ASSERT_GE(Slurp::App::DemoRegistry::All().size(), 2u);
    for (const Slurp::App::Demo* d : Slurp::App::DemoRegistry::All()) {
        size_t at = demos.Out().find("  " + d->name + " ");
        ASSERT_NE(at, std::string::npos) << d->name << "\n" << demos.Out();
        EXPECT_NE(demos.Out().substr(at, demos.Out().find('\n', at) - at).find(d->description), std::string::npos) << d->name;
    }
    // is_empty throws on a missing path, so the data folder has to exist even though no demo ran.
    EXPECT_TRUE(fs::is_empty(root / "demos" / "data")) << "nothing ran";
}

// The GNU forms, as scripts and the README write them.
TEST(OptionForms, ValuesFollowAsTheNextArgumentOrAfterAnEqualsSign) {
    // The pointers are taken only after the insert, which may move the strings. They lead into the
    // lambda's own copy of the arguments, gone on return, and no null ends argv, so the count is
    // the parser's only bound.
    auto parse = [](std::vector<std::string> args) {
        args.insert(args.begin(), "slurp");
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        return Slurp::App::ParseOptions(static_cast<int>(argv.size()), argv.data());
    };
    for (auto args : {std::vector<std::string>{"--level", "3", "--size", "90x160", "--seed", "7"},
                      std::vector<std::string>{"--level=3", "--size=90x160", "--seed=7"}}) {
        auto o = parse(args);
        ASSERT_TRUE(o.errors.empty()) << o.errors[0];
        EXPECT_EQ(o.level, 3);
        EXPECT_EQ(o.width, 90);
        EXPECT_EQ(o.height, 160);
        EXPECT_TRUE(o.seedGiven);
        EXPECT_EQ(o.seed, 7u);
    }
    // The demo takes two bare words here, its name and then its argument; the next option ends
    // them.
    auto demo = parse({"--demo", "level", "5", "--headless"});
    ASSERT_TRUE(demo.errors.empty()) << demo.errors[0];
    EXPECT_TRUE(demo.demoRequested && demo.headless);
    EXPECT_EQ(demo.demo, "level");
    EXPECT_EQ(demo.demoArgument, "5");
    // A following option is not mistaken for the demo's name.
    auto list = parse({"--demo", "--headless"});
    EXPECT_TRUE(list.errors.empty() && list.demoRequested && list.demo.empty() && list.headless);
    auto last = parse({"--level", "2", "--level", "4"});
    EXPECT_EQ(last.level, 4) << "given twice, the last one counts";
    EXPECT_TRUE(parse({"-h"}).help);
    EXPECT_FALSE(parse({"--seed", "-1"}).errors.empty());
    auto missing = parse({"--headless", "--level"});
    ASSERT_EQ(missing.errors.size(), 1u);
    EXPECT_EQ(missing.errors[0], "--level needs a value (N)");
}

TEST_F(OptionsTest, ATinyWindowStillPlays) {
    // The smallest size the range allows, in a windowed run.
    Child c(root / "tiny", {"--size", "1x1", "--frames", "30", "--autoplay", "--level", "1", "--seed", "3"}, true);
    EXPECT_EQ(c.Wait(60), 0) << c.Err();
}

TEST_F(OptionsTest, AttemptsZeroPlaysUntilStopped) {
    Child c(root / "run", {"--headless", "--autoplay", "--attempts", "0", "--seed", "5"}, false);
    // Two results show that zero was not taken as "none" or as a single attempt.
    ASSERT_TRUE(c.WaitForAttempts(2, 90)) << c.Err();
    kill(c.Pid(), SIGTERM);
    EXPECT_EQ(c.Wait(30), 0) << c.Err();
}

TEST_F(OptionsTest, ASecondCopyOnTheSameDataFolderIsRefused) {
    std::string data = (root / "shared").string();
    // Enough frames that the first copy is still running when the second one starts.
    Child first(root / "first", {"--headless", "--frames", "100000000"}, false, &data);
    // The first copy holds the folder once its lock file names it.
    auto until = Slurp::Test::Clock::now() + std::chrono::seconds(30);
    // Without this wait the second copy could reach the folder first and run normally. The
    // deadline keeps the poll from hanging.
    while (Slurp::Test::ReadAll(data + "/.lock").find(std::to_string(first.Pid())) == std::string::npos &&
           Slurp::Test::Clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    Child second(root / "second", {"--headless", "--frames", "2"}, false, &data);
    // A folder in use has its own exit code, 3, apart from the 2 for options that are refused.
    EXPECT_EQ(second.Wait(30), 3) << second.Err();
    EXPECT_NE(second.Err().find("another copy of Slurp is using the data folder"), std::string::npos) << second.Err();
    // The first copy is stopped only after the second has ended, so the folder stays held
    // throughout the second's run.
    kill(first.Pid(), SIGTERM);
    EXPECT_EQ(first.Wait(30), 0) << first.Err();
}

}  // namespace
