// Where the game's window opens: whole on the screen, below the title bar, its shape kept.
#include <gtest/gtest.h>

#include "engine/platform/Window.h"

namespace {

TEST(WindowFit, TheWindowFitsTheUsableScreenKeepingItsShape) {
    struct Case {
        const char* name;
        int w, h;                    // asked for
        int ux, uy, uw, uh;          // usable area of the screen
        Engine::WindowPlacement at;  // expected
    };
    const Case cases[] = {
        // The phone-shaped default on a 1366x768 laptop (a 32-point task bar at the bottom):
        // it used to open at y = -96, cut at both ends.
        {"laptop", 540, 960, 0, 0, 1366, 736, {487, 40, 391, 696}},
        {"fits as asked", 540, 960, 0, 0, 1920, 1050, {690, 65, 540, 960}},
        {"second screen to the right", 540, 960, 1920, 0, 1920, 1080, {2610, 80, 540, 960}},
        {"wider than the screen", 3000, 500, 0, 0, 1500, 900, {0, 345, 1500, 250}},
        {"tiny", 1, 1, 0, 0, 800, 600, {399, 319, 1, 1}},
        {"screen smaller than the title bar", 540, 960, 0, 0, 300, 30, {149, 29, 1, 1}},
    };
    for (const Case& c : cases) {
        Engine::WindowPlacement p = Engine::FitWindow(c.w, c.h, c.ux, c.uy, c.uw, c.uh);
        EXPECT_EQ(p.x, c.at.x) << c.name;
        EXPECT_EQ(p.y, c.at.y) << c.name;
        EXPECT_EQ(p.width, c.at.width) << c.name;
        EXPECT_EQ(p.height, c.at.height) << c.name;
        EXPECT_GE(p.y, c.uy) << c.name << ": the title bar stays on the screen";
        EXPECT_LE(p.y + p.height, c.uy + c.uh) << c.name << ": the bottom too";
    }
}

}  // namespace
