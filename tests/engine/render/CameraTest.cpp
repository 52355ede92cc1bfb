// Camera conversions against hand-computed values (no GPU needed).
#include <gtest/gtest.h>

#include "RenderTestScene.h"
#include "engine/core/Screen.h"
#include "support/TestEngine.h"

namespace Slurp::Test {
namespace {

using namespace Engine;

// Checks a camera's conversions between world, viewport and screen space, and the ray cast from a
// pixel, against values worked out by hand. Every test runs on a 200 by 100 screen, so the aspect
// ratio is 2 unless a target texture or a viewport rect changes it. Viewport x and y run from 0 to
// 1 from the bottom left, and z carries the depth along the view direction. Most cases pair a
// round field of view or size with a short distance, so the expected fractions can be checked in
// the head.
class CameraTest : public EngineTest {
protected:
    void SetUp() override { Screen::SetSize(200, 100); }
};

void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST_F(CameraTest, ViewportAndScreenPointsOfAForwardCamera) {
    Camera* cam = MakeCamera({0, 0, 0});
    cam->fieldOfView = 90;  // tan(45°) = 1: at distance z the view is 2z tall and 4z wide (aspect 2)
    struct Case {
        Vector3 world, viewport;
    };
    const Case cases[] = {
        {{0, 0, 5}, {0.5f, 0.5f, 5}},   {{10, 0, 5}, {1.0f, 0.5f, 5}},     // right edge: x = z * aspect
        {{-5, 0, 5}, {0.25f, 0.5f, 5}}, {{0, 2.5f, 5}, {0.5f, 0.75f, 5}},  // up is up on screen
        {{0, -5, 5}, {0.5f, 0.0f, 5}},
    };
    for (const Case& c : cases) {
        ExpectNear(cam->WorldToViewportPoint(c.world), c.viewport);
        Vector3 s = cam->WorldToScreenPoint(c.world);
        // Screen points are viewport points scaled by the screen size with the depth left
        // unscaled: viewport (0.25, 0.5, 5) becomes (50, 50, 5). The scaling enlarges rounding
        // errors too, hence the looser tolerance.
        ExpectNear(s, {c.viewport.x * 200, c.viewport.y * 100, c.viewport.z}, 1e-3f);
        ExpectNear(cam->ViewportToWorldPoint(c.viewport), c.world, 1e-3f);
    }
    EXPECT_LT(cam->WorldToViewportPoint({0, 0, -3}).z, 0.0f) << "behind the camera";
}

TEST_F(CameraTest, CameraLookingDownSeesWorldForwardAsScreenUp) {
    Camera* cam = MakeCamera({0, 10, 0});
    cam->fieldOfView = 90;
    cam->transform()->SetEulerAngles({90, 0, 0});
    ExpectNear(cam->WorldToViewportPoint({0, 0, 0}), {0.5f, 0.5f, 10});
    ExpectNear(cam->WorldToViewportPoint({0, 0, 5}), {0.5f, 0.75f, 10});
    // At depth 10 the view is 40 wide, so x = 10 lies a quarter of the width right of centre: 0.5
    // + 10 / 40 = 0.75.
    ExpectNear(cam->WorldToViewportPoint({10, 0, 0}), {0.75f, 0.5f, 10});
}

TEST_F(CameraTest, ScreenPointToRayGoesThroughThePixel) {
    Camera* cam = MakeCamera({1, 2, 3});
    cam->transform()->SetEulerAngles({20, 30, 0});
    Vector3 target(4, -1, 12);
    Vector3 screen = cam->WorldToScreenPoint(target);
    Ray ray = cam->ScreenPointToRay(screen);
    EXPECT_NEAR(glm::length(ray.direction), 1.0f, 1e-5f);
    // Measured from the ray's own origin, which lies on the near plane and not at the camera's
    // position.
    Vector3 toTarget = glm::normalize(target - ray.origin);
    EXPECT_GT(glm::dot(toTarget, ray.direction), 0.99999f);
    EXPECT_NEAR(cam->WorldToViewportPoint(ray.origin).z, cam->nearClipPlane, 1e-3f) << "starts on the near plane";
}

TEST_F(CameraTest, TargetTextureAndRectSetThePixelSize) {
    Camera* cam = MakeCamera({0, 0, 0});
    cam->targetTexture = std::make_shared<RenderTexture>(64, 32);
    EXPECT_EQ(cam->PixelWidth(), 64);
    EXPECT_FLOAT_EQ(cam->Aspect(), 2.0f);
    cam->targetTexture = nullptr;
    cam->rect = {0.5f, 0, 0.5f, 1};
    EXPECT_EQ(cam->PixelWidth(), 100);
    cam->fieldOfView = 90;
    // The right half of the screen: the view centre lands at x = 150 pixels.
    ExpectNear(cam->WorldToScreenPoint({0, 0, 5}), {150, 50, 5}, 1e-3f);
}

TEST_F(CameraTest, OrthographicCameraMapsLinearly) {
    Camera* cam = MakeCamera({0, 0, -10});
    cam->orthographic = true;
    cam->orthographicSize = 5;
    // The size is half the view's height, so the view is 10 tall and 20 wide: 5 / 20 and 2.5 / 10
    // both add 0.25 to the centre.
    ExpectNear(cam->WorldToViewportPoint({5, 2.5f, 0}), {0.75f, 0.75f, 10});
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraTaggedMainCamera) {
    Camera* other = MakeCamera({0, 0, 0}, "Untagged");
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera* a = MakeCamera({0, 0, 0});
    Camera* b = MakeCamera({0, 0, 0});
    EXPECT_EQ(Camera::Main(), a);
    a->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), b);
    b->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    (void)other;
}

}  // namespace
}  // namespace Slurp::Test
