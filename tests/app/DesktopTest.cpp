// Desktop habits of the windowed game: no invisible game without a display, fullscreen kept
// from one run to the next, controller mappings read from the data folder.
#include <gtest/gtest.h>

#include <algorithm>

#include "ChildProcess.h"

namespace {

using Slurp::Test::Child;
using Slurp::Test::ReadAll;
namespace fs = std::filesystem;

class DesktopTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Process id and test name together keep parallel runs and the tests of this fixture out
        // of each other's folders.
        root = fs::temp_directory_path() / ("slurp-desktop-" + std::to_string(getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root);
        fs::create_directories(root);
    }
    void TearDown() override {
        if (!HasFailure()) fs::remove_all(root);
    }
    fs::path root;
};

TEST_F(DesktopTest, WithoutADisplayAWindowedStartSaysSoInOneLineAndFails) {
    // Child removes the listed variables after setting its own, so naming SDL_VIDEODRIVER here
    // also undoes the "offscreen" it has just set.
    Child c(root / "nodisplay", {"--frames", "600"}, true, nullptr, {"SDL_VIDEODRIVER", "DISPLAY", "WAYLAND_DISPLAY"});
    EXPECT_EQ(c.Wait(30), 2) << c.Err();
    EXPECT_NE(c.Err().find("slurp: cannot open the game window: no display"), std::string::npos) << c.Err();
    const std::string err = c.Err();
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_EQ(c.Out(), "") << "nothing was played";
}

TEST_F(DesktopTest, FullscreenIsRememberedForTheNextStart) {
    const std::string data = (root / "data").string();
    // Reads the stored flag from disk, so it is called only after a run has exited. A missing file
    // reads as empty text, which parses to a discarded value and gives -1, distinct from a stored
    // 0 or 1.
    auto stored = [&]() -> int {
        auto j = nlohmann::json::parse(ReadAll(root / "data" / "prefs.json"), nullptr, false);
        if (j.is_discarded() || !j["entries"].contains("Fullscreen")) return -1;
        return j["entries"]["Fullscreen"]["value"].get<int>();
    };
    // F11 in the window: fullscreen, stored.
    Child on(root / "on", {"--size", "90x160", "--frames", "20", "--simulate", "fullscreen@5"}, true, &data);
    ASSERT_EQ(on.Wait(60), 0) << on.Err();
    EXPECT_EQ(stored(), 1);
    // The next start opens fullscreen, so F11 there goes back to a window; that is kept too.
    Child off(root / "off", {"--size", "90x160", "--frames", "20", "--simulate", "fullscreen@5"}, true, &data);
    ASSERT_EQ(off.Wait(60), 0) << off.Err();
    EXPECT_EQ(off.Err().find("could not go"), std::string::npos) << off.Err();
    EXPECT_EQ(stored(), 0);
}

TEST_F(DesktopTest, ControllerMappingsComeFromTheDataFolder) {
    const std::string data = (root / "data").string();
    // Child creates only the data folder inside its own run folder, and an ofstream creates no
    // directories, so the shared one is made here.
    fs::create_directories(data);
    {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the child starts.
        std::ofstream(root / "data" / "gamecontrollerdb.txt")
            << "# one pad\n"
               "03000000aaaa0000bbbb000000000000,Slurp Test Pad,a:b0,b:b1,x:b2,y:b3,leftx:a0,lefty:a1,platform:Linux,\n";
    }
    Child c(root / "pads", {"--size", "90x160", "--frames", "5"}, true, &data);
    ASSERT_EQ(c.Wait(60), 0) << c.Err();
    // The file has two lines but the count is 1: the "#" line is not a mapping.
    EXPECT_NE(c.Err().find("controller mappings: 1 from \"" + data + "/gamecontrollerdb.txt\""), std::string::npos) << c.Err();
}

}  // namespace
