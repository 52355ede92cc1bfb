// The seed replays a run: the same seed gives the same attempts, line for line, and another
// seed gives other ones (coin draws, the casual bot's choices, the first touch).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ChildProcess.h"

using Slurp::Test::Child;
namespace fs = std::filesystem;

namespace {

// The attempt lines of a headless bot run of `attempts` levels from level 1.
std::vector<std::string> Play(const fs::path& folder, const std::string& seed, const std::string& skill, int attempts) {
    Child c(folder, {"--headless", "--autoplay", "--attempts", std::to_string(attempts), "--level", "1", "--seed", seed,
                     "--skill", skill},
            false);
    EXPECT_EQ(c.Wait(120), 0) << c.Err();
    std::vector<std::string> lines;
    for (const auto& a : c.Attempts()) lines.push_back(a.dump());
    return lines;
}

}  // namespace

TEST(SeedTest, TheSameSeedReplaysARunAndAnotherSeedDiffers) {
    const fs::path root = fs::temp_directory_path() / ("slurp-seed-" + std::to_string(getpid()));
    fs::remove_all(root);
    for (const char* skill : {"1", "0.5"}) {
        SCOPED_TRACE(std::string("skill ") + skill);
        auto first = Play(root / (std::string("a") + skill), "4", skill, 8);
        auto again = Play(root / (std::string("b") + skill), "4", skill, 8);
        auto other = Play(root / (std::string("c") + skill), "5", skill, 8);
        ASSERT_EQ(first.size(), 8u);
        EXPECT_EQ(first, again) << "seed 4 twice";
        EXPECT_NE(first, other) << "seeds 4 and 5";
    }
    fs::remove_all(root);
}
