// The UI demo drawn on the GPU (Mesa llvmpipe with SDL_VIDEODRIVER=offscreen) and read back:
// a few pixels where the sky, the white card, the green play button and the title must be.
#include <gtest/gtest.h>

#include <memory>

#include "app/Demos.h"
#include "engine/core/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "support/TestEngine.h"

using namespace Engine;

namespace {

struct Rgb {
    int r, g, b;
};

class UiScreenshotTest : public Slurp::Test::EngineTest {
protected:
    std::unique_ptr<Window> window;
    Texture shot;

    // True when a frame was drawn and read back; otherwise the reason is in `why`.
    bool Render(std::string& why) {
        WindowSettings ws;
        ws.hidden = true;
        ws.width = 540;
        ws.height = 960;
        ws.highDpi = false;
        window = Window::Open(ws, why);
        if (!window) return false;
        if (!Rt().GetSystem<RenderSystem>().AttachGl()) {
            why = "no usable GL context";
            return false;
        }
        Screen::SetSize(540, 960);
        Rt().GetSystem<RenderSystem>().SetScreenSize(540, 960);
        const Slurp::App::Demo* demo = Slurp::App::DemoRegistry::Find("ui");
        if (!demo) {
            why = "the ui demo is not registered";
            return false;
        }
        demo->build();
        Step(5);
        return Rt().GetSystem<RenderSystem>().CaptureScreen(shot);
    }
    // (x, y) from the top-left corner, as the PNG shows it.
    Rgb At(int x, int y) const {
        const auto& px = shot.Pixels();
        size_t i = (static_cast<size_t>(y) * shot.Width() + x) * 4;
        return {px[i], px[i + 1], px[i + 2]};
    }
};

TEST_F(UiScreenshotTest, DemoScreenShowsItsWidgets) {
    std::string why;
    if (!Render(why)) GTEST_SKIP() << "no GPU rendering here: " << why;
    ASSERT_EQ(shot.Width(), 540);
    if (const char* out = std::getenv("SLURP_UI_SHOT")) PngFile::Save(shot, out);

    Rgb sky = At(20, 150);  // #7FD3FF
    EXPECT_NEAR(sky.r, 127, 12);
    EXPECT_NEAR(sky.g, 211, 12);
    EXPECT_NEAR(sky.b, 255, 12);

    Rgb card = At(60, 470);  // inside the white settings card
    EXPECT_GT(card.r, 240);
    EXPECT_GT(card.g, 240);
    EXPECT_GT(card.b, 240);

    Rgb play = At(160, 860);  // the green play button, left of its caption
    EXPECT_LT(play.r, 110);
    EXPECT_GT(play.g, 160);
    EXPECT_LT(play.b, 130);

    Rgb on = At(390, 335);  // the lit sound switch
    EXPECT_GT(on.g, 180);
    EXPECT_LT(on.r, 120);

    // The yellow title with its orange outline: warm pixels across its middle row.
    int warm = 0;
    for (int x = 140; x < 400; ++x) {
        Rgb p = At(x, 140);
        warm += p.r > 200 && p.b < 140;
    }
    EXPECT_GT(warm, 80);
}

}  // namespace
