// Rendering for real on the GPU (Mesa's llvmpipe with SDL_VIDEODRIVER=offscreen): pixels of a lit,
// outlined, glowing cube drawn into a render texture and read back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>

#include "RenderTestScene.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"
#include "engine/render/PngFile.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "support/GlTest.h"

namespace Slurp::Test {
namespace {

using namespace Engine;

struct Rgb {
    int r, g, b;
    int Sum() const { return r + g + b; }
};

class GlRenderTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (HasFatalFailure()) return;
        Rt().GetSystem<RenderSystem>().SetScreenSize(64, 64);
        QualitySettings::SetQualityLevel(2);
        target = std::make_shared<RenderTexture>(128, 128);
        cam = MakeCamera({0, 0, -4});
        cam->fieldOfView = 40;
        cam->clearColor = Color(0, 0, 0, 1);
        cam->targetTexture = target;
        // Light from the camera's right, a little from the front: the cube's right face is lit.
        sun = GameObject::Create("Sun")->AddComponent<Light>();
        sun->transform()->SetRotation(Quat::LookRotation(Vector3(-1, -0.2f, 0.35f)));
        sun->shadows = LightShadows::None;
        mat = LitMaterial(Color(0.6f, 0.6f, 0.6f));
        cube = MakeShape(PrimitiveType::Cube, mat, {0, 0, 0});
        cube->transform()->SetEulerAngles({0, 45, 0});
    }
    Rgb Pixel(int x, int y) {  // y from the top row
        const auto& p = image.Pixels();
        size_t i = (static_cast<size_t>(y) * image.Width() + x) * 4;
        return {p[i], p[i + 1], p[i + 2]};
    }
    void Render() {
        Step();
        ASSERT_TRUE(target->ReadPixels(image));
    }
    // A UI image over the whole window, drawn straight to the screen with nothing 3D behind it.
    GameObject* FullScreenImage() {
        cam->targetTexture = nullptr;
        cube->gameObject()->SetActive(false);
        auto* canvasObject = GameObject::Create("Canvas");
        canvasObject->AddComponent<RectTransform>();
        canvasObject->AddComponent<Canvas>();
        auto* imageObject = GameObject::Create("Image");
        imageObject->transform()->SetParent(canvasObject->transform(), false);
        auto* rect = imageObject->AddComponent<RectTransform>();
        rect->SetAnchors({0, 0}, {1, 1});
        rect->SetSizeDelta({0, 0});
        return imageObject;
    }

    std::shared_ptr<RenderTexture> target;
    Camera* cam = nullptr;
    Light* sun = nullptr;
    std::shared_ptr<Material> mat;
    MeshRenderer* cube = nullptr;
    Texture image;
};

TEST_F(GlRenderTest, LitSideIsBrighterThanShadedSide) {
    Render();
    // The cube turned 45° shows two faces: left of the centre line and right of it.
    Rgb left = Pixel(50, 64), right = Pixel(78, 64), corner = Pixel(2, 2);
    EXPECT_GT(left.Sum(), 60) << "the shaded side still gets ambient light";
    EXPECT_GT(right.Sum(), left.Sum() + 90) << "right " << right.Sum() << " left " << left.Sum();
    EXPECT_EQ(corner.Sum(), 0) << "clear colour around the cube";
}

TEST_F(GlRenderTest, OutlineSurroundsTheSilhouette) {
    mat->SetFloat("_OutlineWidth", 40);  // ~2.7 pixels of a 128-pixel-tall target
    mat->SetColor("_OutlineColor", Color(0, 0, 1));
    Render();
    auto isOutline = [](Rgb p) { return p.b > 150 && p.r < 60 && p.g < 60; };
    // From the left edge along the middle row, and from the top down the middle column: black,
    // then a thin blue band, then the cube.
    auto band = [&](bool row) {
        int i = 0;
        auto at = [&](int k) { return row ? Pixel(k, 64) : Pixel(64, k); };
        while (i < 128 && at(i).Sum() == 0) ++i;
        int start = i;
        while (i < 128 && isOutline(at(i))) ++i;
        EXPECT_LT(start, 64) << "the cube is drawn";
        EXPECT_GE(i - start, 1) << (row ? "row" : "column") << ": no outline where the silhouette starts";
        EXPECT_LE(i - start, 8) << (row ? "row" : "column") << ": outline far too wide";
        EXPECT_FALSE(isOutline(at(i + 2))) << "inside the silhouette the cube shows";
    };
    band(true);
    band(false);
}

TEST_F(GlRenderTest, EmissionShowsOnlyWithItsKeyword) {
    mat->SetColor("_BaseColor", Color(0.1f, 0.1f, 0.1f));
    mat->SetColor("_EmissionColor", Color(0.9f, 0, 0));
    Render();
    Rgb off = Pixel(50, 64);
    mat->EnableKeyword("_EMISSION");
    Render();
    Rgb on = Pixel(50, 64);
    EXPECT_GT(on.r, off.r + 120) << "on " << on.r << " off " << off.r;
    EXPECT_LT(std::abs(on.g - off.g), 10);
}

TEST_F(GlRenderTest, RenderTextureReadsBackTopRowFirstAndSavesPng) {
    // A bright plane filling the lower half of the picture only.
    cube->gameObject()->SetActive(false);
    auto* floor = MakeShape(PrimitiveType::Plane, LitMaterial(Color(1, 1, 1)), {0, -1, 0});
    (void)floor;
    cam->clearColor = Color(0, 1, 0, 1);
    Render();
    EXPECT_EQ(Pixel(64, 2).g, 255) << "top row: the clear colour";
    EXPECT_EQ(Pixel(64, 2).r, 0);
    EXPECT_GT(Pixel(64, 125).r, 100) << "bottom row: the floor";
    std::string path = (std::filesystem::temp_directory_path() / "slurp_render_test.png").string();
    ASSERT_TRUE(target->SaveToPng(path));
    auto loaded = PngFile::Load(path);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->Width(), 128);
    EXPECT_EQ(loaded->Pixels(), image.Pixels());
    std::remove(path.c_str());
    target->Clear(Color(1, 1, 1, 0));
    ASSERT_TRUE(target->ReadPixels(image));
    EXPECT_EQ(image.Pixels()[3], 0) << "cleared to transparent white";
    EXPECT_EQ(image.Pixels()[0], 255);
}

TEST_F(GlRenderTest, SilhouetteShowsThroughWhatStandsClearInFrontAndNotThroughCloseParts) {
    // A red ball (radius 0.75, its front at z = 1.25) behind the grey cube, seen head on.
    auto* ball = MakeShape(PrimitiveType::Sphere, LitMaterial(Color(0.9f, 0.1f, 0.1f)), {0, 0, 2});
    ball->transform()->SetLocalScale(Vector3(1.5f));
    cube->transform()->SetEulerAngles({0, 0, 0});
    cube->transform()->SetLocalScale({1.2f, 1.2f, 0.3f});
    auto redness = [&] {
        Rgb c = Pixel(64, 64);
        return c.r - (c.g + c.b) / 2;
    };
    Render();
    const int plain = redness();
    EXPECT_LT(std::abs(plain), 8) << "without a silhouette the cube hides the ball";
    EXPECT_EQ(Rt().GetSystem<RenderSystem>().Stats().silhouetteDrawCalls, 0);

    ball->silhouette = 0.9f;
    Render();
    EXPECT_GT(redness(), plain + 60) << "the ball shows through the cube standing 1.4 clear of it";
    EXPECT_EQ(Rt().GetSystem<RenderSystem>().Stats().silhouetteDrawCalls, 1);
    EXPECT_EQ(Pixel(2, 2).Sum(), 0) << "and nowhere else";

    cube->transform()->SetPosition({0, 0, 0.95f});  // front 0.45 from the ball: one of its own parts
    cube->transform()->SetLocalScale({0.5f, 0.5f, 0.3f});
    Render();
    EXPECT_LT(std::abs(redness()), 8) << "a close part is not seen through";
}

TEST_F(GlRenderTest, ScreenCaptureHoldsTheScreenCameraPicture) {
    cam->targetTexture = nullptr;
    cam->clearColor = Color(1, 0, 0, 1);
    cube->gameObject()->SetActive(false);
    Step();
    Texture shot;
    ASSERT_TRUE(Rt().GetSystem<RenderSystem>().CaptureScreen(shot));
    ASSERT_EQ(shot.Width(), 64);
    EXPECT_EQ(shot.Pixels()[0], 255);
    EXPECT_EQ(shot.Pixels()[1], 0);
    EXPECT_EQ(shot.Pixels()[3], 255);
}

TEST_F(GlRenderTest, APictureRedrawnAfterItsPixelsChangeShowsTheNewPixels) {
    // The picture sits in the UI atlas, whose changed rows alone are sent to the GPU.
    auto* imageObject = FullScreenImage();
    auto picture = std::make_shared<Texture>(16, 16);
    auto paint = [&](uint8_t r, uint8_t g) {
        auto& px = picture->EditPixels();
        for (size_t i = 0; i < px.size(); i += 4) px[i] = r, px[i + 1] = g, px[i + 2] = 0, px[i + 3] = 255;
    };
    paint(255, 0);
    imageObject->AddComponent<Image>()->SetSprite(Sprite::FromTexture(picture));
    Texture shot;
    for (auto [r, g] : {std::pair{255, 0}, std::pair{0, 255}}) {
        paint(static_cast<uint8_t>(r), static_cast<uint8_t>(g));
        Step();
        ASSERT_TRUE(Rt().GetSystem<RenderSystem>().CaptureScreen(shot));
        const uint8_t* centre = &shot.Pixels()[(32u * 64 + 32) * 4];
        EXPECT_EQ(centre[0], r);
        EXPECT_EQ(centre[1], g);
    }
}

TEST_F(GlRenderTest, ACoveragePictureDrawsWhiteWithItsCoverageAndItsChangedRowsShow) {
    // One byte a pixel, as the UI atlas keeps glyphs: it must draw white with that alpha, and
    // a change to some rows alone must reach the GPU.
    auto* imageObject = FullScreenImage();
    auto coverage = std::make_shared<Texture>(16, 16, TextureFormat::Alpha8);
    ASSERT_EQ(coverage->Pixels().size(), 16u * 16u);
    auto& px = coverage->EditPixels();
    std::fill(px.begin(), px.end(), uint8_t{255});
    imageObject->AddComponent<Image>()->SetSprite(Sprite::FromTexture(coverage));
    Texture shot;
    auto at = [&](int y) { return &shot.Pixels()[(static_cast<size_t>(y) * 64 + 32) * 4]; };
    Step();
    ASSERT_TRUE(Rt().GetSystem<RenderSystem>().CaptureScreen(shot));
    for (int c = 0; c < 3; ++c) EXPECT_EQ(at(16)[c], 255) << "channel " << c;
    // The lower half's coverage drops to a quarter: grey over the black clear, the top stays white.
    auto& rows = coverage->EditRows(8, 16);
    std::fill(rows.begin() + 8 * 16, rows.end(), uint8_t{64});
    Step();
    ASSERT_TRUE(Rt().GetSystem<RenderSystem>().CaptureScreen(shot));
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(at(16)[c], 255) << "channel " << c;
        EXPECT_NEAR(at(48)[c], 64, 2) << "channel " << c;
    }
}

// The window runner's idle mode: a frame that would show what is on screen is not drawn, one
// where only some UI changed redraws that part over the kept scene picture, and every picture
// shown is the one a full redraw makes.
TEST_F(GlRenderTest, UnchangedFramesAreNotDrawnAndAPartialRedrawShowsTheFullPicture) {
    auto& renderer = Rt().GetSystem<RenderSystem>();
    cam->targetTexture = nullptr;
    auto* canvasObject = GameObject::Create("Canvas");
    canvasObject->AddComponent<RectTransform>();
    canvasObject->AddComponent<Canvas>();
    auto* badgeObject = GameObject::Create("Badge");
    badgeObject->transform()->SetParent(canvasObject->transform(), false);
    auto* rect = badgeObject->AddComponent<RectTransform>();
    rect->SetAnchors({0, 0}, {0, 0});
    rect->SetSizeDelta({12, 12});
    rect->SetAnchoredPosition({10, 10});
    auto* badge = badgeObject->AddComponent<Image>();
    badge->SetColor(Color(1, 0, 0, 1));
    auto capture = [&] {
        Texture shot;
        EXPECT_TRUE(renderer.CaptureScreen(shot));
        return shot.Pixels();
    };
    auto fullRedraw = [&] {
        renderer.SetSkipUnchangedFrames(false);
        Step();
        auto pixels = capture();
        renderer.SetSkipUnchangedFrames(true);
        return pixels;
    };

    renderer.SetSkipUnchangedFrames(true);
    Step();
    EXPECT_TRUE(renderer.DrewLastFrame());
    const auto first = capture();
    EXPECT_EQ(first, fullRedraw());
    const uint64_t drawn = renderer.FramesDrawn(), skipped = renderer.FramesSkipped();
    Step();
    Step();
    EXPECT_FALSE(renderer.DrewLastFrame()) << "nothing changed";
    EXPECT_EQ(renderer.FramesSkipped(), skipped + 2);
    EXPECT_EQ(renderer.FramesDrawn(), drawn);

    // Only the badge changes: drawn over the kept scene, and the same picture as drawn whole.
    badge->SetColor(Color(0, 0, 1, 1));
    const uint64_t reused = renderer.ScenesReused();
    Step();
    EXPECT_TRUE(renderer.DrewLastFrame());
    EXPECT_EQ(renderer.ScenesReused(), reused + 1);
    const auto partial = capture();
    EXPECT_NE(partial, first);
    EXPECT_EQ(partial, fullRedraw());
    // The badge moves: its old place shows the scene again.
    rect->SetAnchoredPosition({40, 30});
    Step();
    EXPECT_EQ(renderer.ScenesReused(), reused + 2);
    EXPECT_EQ(capture(), fullRedraw());

    // The cube turns: the scene is drawn anew.
    cube->transform()->SetEulerAngles({0, 20, 0});
    Step();
    EXPECT_TRUE(renderer.DrewLastFrame());
    EXPECT_EQ(renderer.ScenesReused(), reused + 2);
    EXPECT_EQ(capture(), fullRedraw());
}

}  // namespace
}  // namespace Slurp::Test
