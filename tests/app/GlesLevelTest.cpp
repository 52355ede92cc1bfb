// The phone's GL path on this machine: the game drawn on an OpenGL ES 3.0 context (Mesa gives
// one offscreen) shows a level as the desktop GL 3.3 context does, pixel for pixel or nearly.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "ChildProcess.h"
#include "engine/render/PngFile.h"
#include "engine/render/Texture.h"

namespace {

namespace fs = std::filesystem;
using Slurp::Test::Child;

struct Shot {
    std::shared_ptr<Engine::Texture> image;
    std::string log;
};

// A screenshot of level 2 being played by the bot, seeded, at a small size.
Shot Render(const fs::path& folder, bool gles) {
    fs::remove_all(folder);
    std::vector<std::string> args = {
        "--screenshot", (folder / "shot.png").string(), "--frames", "60", "--level", "2", "--autoplay", "--seed", "5", "--size",
        "180x320"};
    if (gles) args.push_back("--gles");
    Child c(folder, args, true);
    Shot s;
    const int code = c.Wait(60);
    s.log = c.Out() + c.Err();
    EXPECT_EQ(code, 0) << s.log;
    s.image = Engine::PngFile::Load((folder / "shot.png").string());
    return s;
}

TEST(GlesLevel, ALevelDrawnOnGles3MatchesTheDesktopPicture) {
    const fs::path root = fs::temp_directory_path() / ("slurp-gles-" + std::to_string(getpid()));
    Shot es = Render(root / "es", true);
    if (es.log.find("cannot create a GLES 3.0 context") != std::string::npos) GTEST_SKIP() << "no GLES 3.0 here: " << es.log;
    ASSERT_NE(es.log.find("Renderer on OpenGL ES: OpenGL ES 3"), std::string::npos) << es.log;
    ASSERT_TRUE(es.image) << es.log;

    // A real picture: the table, the items, the slime, the HUD, not one flat colour.
    const auto& px = es.image->Pixels();
    std::set<uint32_t> colours;
    double bright = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4) {
        colours.insert((px[i] >> 3) << 10 | (px[i + 1] >> 3) << 5 | (px[i + 2] >> 3));
        bright += px[i] + px[i + 1] + px[i + 2];
    }
    bright /= (px.size() / 4) * 3.0;
    EXPECT_GT(colours.size(), 200u);
    EXPECT_GT(bright, 40.0) << "not a black frame";

    Shot gl = Render(root / "gl", false);
    ASSERT_NE(gl.log.find("Renderer on desktop OpenGL"), std::string::npos) << gl.log;
    ASSERT_TRUE(gl.image) << gl.log;
    ASSERT_EQ(gl.image->Width(), es.image->Width());
    ASSERT_EQ(gl.image->Pixels().size(), px.size());
    // The same frame of the same seeded run: precision qualifiers may move a shade, never a shape.
    const auto& dp = gl.image->Pixels();
    size_t off = 0;
    for (size_t i = 0; i + 3 < px.size(); i += 4)
        if (std::abs(px[i] - dp[i]) + std::abs(px[i + 1] - dp[i + 1]) + std::abs(px[i + 2] - dp[i + 2]) > 48) ++off;
    EXPECT_LT(static_cast<double>(off) / (px.size() / 4), 0.02) << off << " pixels differ";
    if (!HasFailure()) fs::remove_all(root);
}

}  // namespace
