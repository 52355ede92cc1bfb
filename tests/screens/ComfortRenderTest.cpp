// The comfort options as a player sees them, rendered for real (Mesa llvmpipe with
// SDL_VIDEODRIVER=offscreen) in the booted game: the struggle stays plain to a player who
// cannot tell red from green (or sees no colour at all), the left-handed layout puts the HUD's
// buttons on the other side, and the text size makes text bigger.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "GameSceneFixture.h"
#include "core/settings/Comfort.h"
#include "engine/core/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/tween/ReducedMotion.h"
#include "gameplay/player/Player.h"
#include "hud/player/StruggleCue.h"
#include "screens/GamePanel.h"
#include "screens/StartControl.h"

namespace Slurp::Test {
namespace {

using Scripts::Core::Comfort;

constexpr int Width = 270, Height = 480;

// Colour-vision filters on linear-ish sRGB (Machado, Oliveira and Fernandes 2009, severity 1),
// and no colour at all (luma).
struct Filter {
    const char* name;
    float m[9];
};
const Filter Filters[] = {
    {"protanopia", {0.152286f, 1.052583f, -0.204868f, 0.114503f, 0.786281f, 0.099216f, -0.003882f, -0.048116f, 1.051998f}},
    {"deuteranopia", {0.367322f, 0.860646f, -0.227968f, 0.280085f, 0.672501f, 0.047413f, -0.011820f, 0.042940f, 0.968881f}},
    {"achromatopsia", {0.299f, 0.587f, 0.114f, 0.299f, 0.587f, 0.114f, 0.299f, 0.587f, 0.114f}},
};

class ComfortRenderTest : public GameSceneTest {
protected:
    static void SetUpTestSuite() {
        Engine::WindowSettings ws;
        ws.hidden = true;
        ws.width = Width;
        ws.height = Height;
        std::string error;
        s_window = Engine::Window::Open(ws, error).release();
        if (!s_window) s_error = error;
    }
    static void TearDownTestSuite() {
        delete s_window;
        s_window = nullptr;
    }
    void SetUp() override {
        GameSceneTest::SetUp();
        ASSERT_NE(s_window, nullptr) << "no GL context (" << s_error << "); run with SDL_VIDEODRIVER=offscreen and Mesa";
        Engine::Screen::SetSize(Width, Height);
    }
    // The game runs headless (fast) and draws only the frames a test looks at.
    Engine::Texture Capture() {
        auto& renderer = Rt().GetSystem<Engine::RenderSystem>();
        EXPECT_TRUE(renderer.AttachGl()) << log.Dump();
        renderer.SetScreenSize(Width, Height);
        Step();
        Engine::Texture image;
        EXPECT_TRUE(renderer.CaptureScreen(image));
        renderer.DetachGl();
        return image;
    }
    bool StartLevel() {
        SaveLevel(6, 6);
        if (!Boot()) return false;
        TapOn(Find<Panels::StartControl>()->transform()->Find("PlayButton"));
        StepSeconds(1.5f);  // the camera has glided in
        return IsOpen(Find<Panels::GamePanel>());
    }
    // Pixels of `a` and `b` within `radius` of (cx, cy) (top-left origin) that differ by more
    // than `threshold` in at least one channel once both are seen through `f`.
    static int Distinct(const Engine::Texture& a, const Engine::Texture& b, const Filter& f, int cx, int cy, int radius,
                        int threshold) {
        int count = 0;
        const auto& pa = a.Pixels();
        const auto& pb = b.Pixels();
        for (int y = std::max(0, cy - radius); y < std::min(a.Height(), cy + radius); ++y)
            for (int x = std::max(0, cx - radius); x < std::min(a.Width(), cx + radius); ++x) {
                const size_t i = (static_cast<size_t>(y) * a.Width() + x) * 4;
                float most = 0;
                for (int c = 0; c < 3; ++c) {
                    float va = 0, vb = 0;
                    for (int k = 0; k < 3; ++k) {
                        va += f.m[c * 3 + k] * pa[i + k];
                        vb += f.m[c * 3 + k] * pb[i + k];
                    }
                    most = std::max(most, std::fabs(va - vb));
                }
                if (most > threshold) ++count;
            }
        return count;
    }

    static inline Engine::Window* s_window = nullptr;
    static inline std::string s_error;
};

TEST_F(ComfortRenderTest, TheStruggleStaysPlainThroughColourBlindness) {
    // Reduced motion holds the camera and the badge still, so the frames differ only by what
    // the struggle shows.
    Comfort::SetReducedMotion(true);
    ASSERT_TRUE(StartLevel()) << log.Dump();
    auto* player = Gameplay::Player::I();
    auto* cue = Find<UI::StruggleCue>();
    ASSERT_TRUE(player && cue);
    const Engine::Texture calm = Capture();
    player->Struggle();
    StepSeconds(0.3f);
    ASSERT_TRUE(cue->Shown());
    const Engine::Texture struggling = Capture();
    // The same moment with the badge taken away: the red flush alone.
    Engine::GameObject* badge = cue->mark->gameObject();
    Engine::Ref<Engine::RectTransform> mark = cue->mark;
    const Engine::Vector3 at = mark->transform()->Position();  // screen pixels, bottom-left origin
    cue->mark = {};
    badge->SetActive(false);
    const Engine::Texture flushOnly = Capture();
    cue->mark = mark;
    const int cx = static_cast<int>(at.x), cy = Height - 1 - static_cast<int>(at.y);
    const int radius = 14;  // the badge is 112 of 1080 UI units across: about 28 px here
    for (const Filter& f : Filters) {
        // Over the slime's head, where the badge hangs and the flush does not reach: the
        // struggle must stand out without any colour, and it is the badge that makes it.
        const int withBadge = Distinct(calm, struggling, f, cx, cy, radius, 80);
        const int flushAlone = Distinct(calm, flushOnly, f, cx, cy, radius, 80);
        EXPECT_GT(withBadge, 250) << f.name << ": the struggle must read without colour";
        EXPECT_LT(flushAlone, withBadge / 4) << f.name << ": the cue is the badge, not the flush";
    }
    // Once the flush has faded the badge goes too.
    StepSeconds(3.0f);
    EXPECT_FALSE(cue->Shown());
}

TEST_F(ComfortRenderTest, LeftHandedPutsTheHudButtonsOnTheOtherSide) {
    ASSERT_TRUE(StartLevel()) << log.Dump();
    auto* pause = Find<Panels::GamePanel>()->settingsButton.Get();
    ASSERT_NE(pause, nullptr);
    const float right = CentreOf(pause).x;
    EXPECT_GT(right, Width * 0.75f);
    Comfort::SetLeftHanded(true);
    Step(2);
    EXPECT_LT(CentreOf(pause).x, Width * 0.25f);
    EXPECT_NEAR(CentreOf(pause).x, Width - right, 1.5f) << "mirrored exactly";
    Comfort::SetLeftHanded(false);
    Step(2);
    EXPECT_NEAR(CentreOf(pause).x, right, 0.5f);
}

}  // namespace
}  // namespace Slurp::Test
