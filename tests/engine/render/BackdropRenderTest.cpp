// Rendered for real (Mesa llvmpipe, SDL_VIDEODRIVER=offscreen): with a gradient air, what nothing
// covers shows the sky's top colour looking up, the haze at the horizon and the low haze looking
// down, while drawn objects keep their own colour; without it the camera's flat clear stays.
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/core/Time.h"
#include "engine/render/RenderSystem.h"
#include "support/GlTest.h"

namespace Slurp::Test {
namespace {

using namespace Engine;

class BackdropRenderTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (HasFatalFailure()) return;
        Rt().GetSystem<RenderSystem>().SetScreenSize(64, 64);
        QualitySettings::SetQualityLevel(1);
        cam = MakeCamera({0, 0, 0});
        cam->fieldOfView = 90;  // from 45 degrees up to 45 down
        cam->clearColor = Color(0, 0, 0, 1);
        RenderEnvironment& env = Rt().GetSystem<RenderSystem>().Environment();
        env.fogColor = Color(1, 0, 0, 1);
        env.skyTop = Color(0, 0, 1, 1);
        env.skyLow = Color(0, 1, 0, 1);
    }
    // Red, green and blue of the screen at a row (from the top), middle column.
    Color Row(int y) {
        Step();
        Texture shot;
        EXPECT_TRUE(Rt().GetSystem<RenderSystem>().CaptureScreen(shot));
        const size_t i = (static_cast<size_t>(y) * 64 + 32) * 4;
        const auto& p = shot.Pixels();
        return Color(p[i] / 255.0f, p[i + 1] / 255.0f, p[i + 2] / 255.0f, 1);
    }
    Camera* cam = nullptr;
};

TEST_F(BackdropRenderTest, TheAirIsAGradientBehindWhatIsDrawn) {
    Rt().GetSystem<RenderSystem>().Environment().gradient = true;
    const Color top = Row(1), middle = Row(32), bottom = Row(62);
    EXPECT_GT(top.b, 0.5f) << "looking up: the sky's top colour";
    EXPECT_GT(middle.r, 0.9f) << "at the horizon: the haze";
    EXPECT_LT(middle.b + middle.g, 0.1f);
    EXPECT_GT(bottom.g, 0.4f) << "looking down: the low haze";
    EXPECT_GT(Row(16).b, Row(24).b) << "a gradient, not bands";

    // What is drawn covers it.
    MakeShape(PrimitiveType::Cube, LitMaterial(Color(1, 1, 1)), {0, 0.0f, 3.0f});
    const Color covered = Row(32);
    EXPECT_GT(covered.g, 0.3f);
    EXPECT_GT(covered.b, 0.3f);

    Rt().GetSystem<RenderSystem>().Environment().gradient = false;
    const Color flat = Row(1);
    EXPECT_LT(flat.r + flat.g + flat.b, 0.02f) << "no gradient: the camera's clear colour";
}

}  // namespace
}  // namespace Slurp::Test
