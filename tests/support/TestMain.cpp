// Test entry point: the environment every suite expects (no display or sound card needed,
// the repository's assets), unless the caller set it already.
#include <gtest/gtest.h>

#include <cstdlib>

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    setenv("ALSOFT_DRIVERS", "null", 0);
    setenv("SLURP_ASSETS", SLURP_SOURCE_DIR "/assets", 0);
    testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
