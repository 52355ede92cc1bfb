// Canvas scaling, anchors and pivots, and the safe-area fit.
#include "UiTest.h"
#include "engine/ui/SafeAreaFitter.h"

using namespace Engine;
using Slurp::Test::UiTest;

namespace {
// A screen size in pixels, the width-or-height match (0 follows the width, 1 the height) and the
// scale expected against the 1080 x 1920 reference.
struct ScalerCase {
    int w, h;
    float match;
    float scale;
};
}  // namespace

// Takes the parameter through WithParamInterface because UiTest already brings the gtest Test
// base; TestWithParam would add a second one.
class ScalerTest : public UiTest, public ::testing::WithParamInterface<ScalerCase> {};

TEST_P(ScalerTest, CanvasRectIsScreenOverScale) {
    const ScalerCase& c = GetParam();
    MakeCanvas(c.w, c.h, c.match);
    EXPECT_NEAR(canvas->ScaleFactor(), c.scale, 1e-4f);
    UiRect r = canvas->GetComponent<RectTransform>()->Rect();
    EXPECT_NEAR(r.width, c.w / c.scale, 1e-2f);
    EXPECT_NEAR(r.height, c.h / c.scale, 1e-2f);
    // World coordinates are screen pixels: the canvas's top-right corner is the screen's.
    Vector3 corners[4];
    canvas->GetComponent<RectTransform>()->GetWorldCorners(corners);
    EXPECT_NEAR(corners[2].x, c.w, 0.05f);
    EXPECT_NEAR(corners[2].y, c.h, 0.05f);
}

// The last case has ratios 540 / 1080 = 0.5 and 1170 / 1920 = 0.609375. Blending their logarithms
// at 0.4 gives 0.5^0.6 x 0.609375^0.4, which is 0.5 x 1.21875^0.4.
INSTANTIATE_TEST_SUITE_P(Screens, ScalerTest,
                         ::testing::Values(ScalerCase{1080, 1920, 0.0f, 1.0f}, ScalerCase{1080, 1920, 1.0f, 1.0f},
                                           ScalerCase{1080, 2340, 0.0f, 1.0f}, ScalerCase{1080, 2340, 1.0f, 2340.0f / 1920.0f},
                                           // log-space blend: sqrt(1 * 1.21875)
                                           ScalerCase{1080, 2340, 0.5f, 1.1039701f}, ScalerCase{540, 960, 0.0f, 0.5f},
                                           ScalerCase{540, 1170, 0.4f, 0.5f * std::pow(1.21875f, 0.4f)}));

TEST_F(UiTest, AnchorsPivotAndSizeGiveScreenPlacement) {
    MakeCanvas(1080, 2340, 0.0f);  // scale 1: the canvas is 1080 x 2340 units
    // Top-centre bar 600 x 100, 50 units below the top edge.
    auto* bar = Rect("Bar", nullptr, {600, 100}, {0, -50}, {0.5f, 1.0f});
    // With the pivot on the top edge, the -50 offset places that edge: 2340 - 50 = 2290. The left
    // edge is 540 - 300 = 240.
    bar->SetPivot({0.5f, 1.0f});
    UiRect w = bar->WorldRect();
    EXPECT_FLOAT_EQ(w.x, 240);
    EXPECT_FLOAT_EQ(w.y + w.height, 2290);
    EXPECT_FLOAT_EQ(w.height, 100);

    // Stretched child with insets: anchors 0..1, size delta -40 -> 20 units each side.
    auto* inner = Rect("Inner", bar->transform(), {-40, -40});
    // Once the anchors are apart, the size delta is added to the parent's size instead of being
    // the size itself: 600 - 40 = 560, starting at 240 + 20 = 260.
    inner->SetAnchors({0, 0}, {1, 1});
    EXPECT_FLOAT_EQ(inner->Rect().width, 560);
    EXPECT_FLOAT_EQ(inner->WorldRect().x, 260);

    // Changing the parent moves the child at the next read.
    bar->SetSizeDelta({800, 100});
    // The bar now starts at 540 - 400 = 140, and the inset adds 20. No frame or forced update
    // comes between, so reading the child must bring in the parent's change.
    EXPECT_FLOAT_EQ(inner->WorldRect().x, 160);
    EXPECT_FLOAT_EQ(inner->Rect().width, 760);
}

TEST_F(UiTest, ScaledCanvasKeepsAnchorsOnScreenEdges) {
    MakeCanvas(1080, 2340, 1.0f);  // height match: scale 1.21875, canvas 886.15 units wide
    auto* corner = Rect("Corner", nullptr, {100, 100}, {0, 0}, {1.0f, 1.0f});
    // Pivot and anchor are both the top-right corner and the offset is zero, so the two corners
    // coincide at any scale. The 100-unit side becomes 100 x 1.21875 = 121.875 px.
    corner->SetPivot({1, 1});
    UiRect w = corner->WorldRect();
    EXPECT_NEAR(w.x + w.width, 1080, 0.05f);
    EXPECT_NEAR(w.y + w.height, 2340, 0.05f);
    EXPECT_NEAR(w.width, 121.875f, 0.01f);
}

TEST_F(UiTest, MovingTheTransformInScreenPixelsUpdatesAnchoredPosition) {
    MakeCanvas(1080, 1920);
    auto* icon = Rect("Icon", nullptr, {50, 50});
    icon->transform()->SetPosition({100, 200, 0});  // screen pixels
    EXPECT_NEAR(icon->AnchoredPosition().x, 100 - 540, 1e-3f);
    // A layout pass places the icon from its anchored position. If the move had not been written
    // back there, as -440 from the centre anchor, the icon would jump back.
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(icon->transform()->Position().x, 100, 1e-3f);
    EXPECT_NEAR(icon->WorldRect().Center().y, 200, 1e-3f);
}

TEST_F(UiTest, SafeAreaAnchorsCoverExactlyTheSafeArea) {
    MakeCanvas(1080, 2340);
    Screen::SetSafeArea({0, 100, 1080, 2100});
    auto* panel = Rect("Safe", nullptr, {0, 0});
    // The safe area is set first, and the anchors are read without a step, so the fitter has to
    // apply it as it is added.
    panel->gameObject()->AddComponent<SafeAreaFitter>();
    EXPECT_FLOAT_EQ(panel->AnchorMin().y, 100.0f / 2340.0f);
    EXPECT_FLOAT_EQ(panel->AnchorMax().y, 2200.0f / 2340.0f);
    EXPECT_FLOAT_EQ(panel->AnchorMax().x, 1.0f);
    // The size delta is zero, so the rectangle is exactly the span between the anchors: 100 to
    // 2200 px, 2100 high.
    UiRect w = panel->WorldRect();
    EXPECT_NEAR(w.y, 100, 1e-3f);
    EXPECT_NEAR(w.height, 2100, 1e-3f);

    Screen::SetSafeArea(SafeAreaFitter::SimulatedNotch(1080, 2340));
    Step();
    // 2340 x 0.06 = 140.4 rounds to 140 px, which puts the top edge at 2200.
    EXPECT_NEAR(panel->WorldRect().y + panel->WorldRect().height, 2340 - std::round(2340 * 0.06f), 1e-3f);
}
