// Rendered for real (Mesa llvmpipe, SDL_VIDEODRIVER=offscreen): an item on a light floor sits on
// a soft dark patch that fades out into the floor, also at the lowest quality (no shadow map).
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderTexture.h"
#include "levels/items/ContactShadow.h"
#include "support/GlTest.h"

namespace Slurp::Test {
namespace {

using namespace Engine;

// Each test renders one frame through the camera into the 160 by 160 target, copies it into image,
// and compares floor samples taken by Brightness.
class ContactShadowRenderTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        // A fatal assertion in the base SetUp only leaves that function, so without this check the
        // scene would be built after a failed start.
        if (HasFatalFailure()) return;
        // With no shadow map at this level, darkness beside the item can't be a cast shadow.
        QualitySettings::SetQualityLevel(0);
        target = std::make_shared<RenderTexture>(160, 160);
        GameObject* camObj = GameObject::Create("Camera");
        camObj->transform()->SetPosition({0, 6, -4});
        camObj->transform()->LookAt({0, 0, 0});
        cam = camObj->AddComponent<Camera>();
        cam->fieldOfView = 40;
        cam->clearColor = Color(0, 0, 0, 1);
        cam->targetTexture = target;
        GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({50, -30, 0});
        GameObject* floor = GameObject::Create("Floor");
        // Half the 0.1 thickness is 0.05, so the top face lies at y = 0, the height of every
        // sampled point.
        floor->transform()->SetPosition({0, -0.05f, 0});
        floor->transform()->SetLocalScale({20, 0.1f, 20});
        floor->AddComponent<MeshFilter>()->SetMesh(Primitives::Get(PrimitiveType::Cube));
        auto white = std::make_shared<Material>(ShaderKind::Lit, "Floor");
        white->SetColor("_BaseColor", Color(0.9f, 0.9f, 0.9f));
        floor->AddComponent<MeshRenderer>()->SetSharedMaterial(white);
    }
    // Brightness (0..765) of the floor at a world point.
    int Brightness(const Vector3& world) {
        const Vector3 vp = cam->WorldToViewportPoint(world);
        // Viewport y grows upward but pixel rows count downward: vp.y 0.25 gives row 159 - 40 =
        // 119. The point must be in view, as vp.x 1 would already give column 160.
        const int x = static_cast<int>(vp.x * 160), y = 159 - static_cast<int>(vp.y * 160);
        const auto& p = image.Pixels();
        // Four bytes per pixel, rows in sequence: column 80 of row 119 starts at (19040 + 80) * 4
        // = 76480.
        const size_t i = (static_cast<size_t>(y) * 160 + static_cast<size_t>(x)) * 4;
        return p[i] + p[i + 1] + p[i + 2];
    }

    std::shared_ptr<RenderTexture> target;
    Camera* cam = nullptr;
    // Filled by ReadPixels; Brightness must not be called before that.
    Texture image;
};

TEST_F(ContactShadowRenderTest, AnItemSitsOnASoftPatchThatFadesIntoTheFloor) {
    auto maki = Resources::Load<Template>("Items/Sushi/Maki");
    ASSERT_TRUE(maki);
    GameObject* item = Instantiate(maki->Root(), Vec3::Zero, Quat::Identity());
    auto* shadow = item->GetComponent<Generation::ContactShadow>();
    ASSERT_NE(shadow, nullptr);
    // At scale 1, bottom and size can be used directly as world distances.
    item->transform()->SetLocalScale(Vector3(1.0f));
    item->transform()->SetPosition({0, -shadow->bottom, 0});  // resting on the floor
    Step();
    ASSERT_TRUE(target->ReadPixels(image));
    // Beside the item (toward the camera, just past its footprint), a little further, far away.
    const float edge = 0.5f * shadow->size.y;
    const int near = Brightness({0, 0, -edge - 0.08f});
    // With size.y 1, near is sampled at z = -0.58 and this at -0.75.
    const int mid = Brightness({0, 0, -edge - 0.25f * shadow->size.y});
    const int far = Brightness({3, 0, -2});
    // Limits are relative to the open floor: if far is 600, near must lie between 200 and 560.
    EXPECT_LT(near, far - 40) << "darker right by the item (" << near << " vs " << far << ")";
    EXPECT_LE(near, mid) << "and lighter further out (" << mid << ")";
    EXPECT_GT(near, far / 3) << "a soft patch, not a black hole";
    // A difference of 6 is two steps per colour channel.
    EXPECT_GE(Brightness({0, 0, -edge - 1.0f}), far - 6) << "no edge where the patch ends";
}

}  // namespace
}  // namespace Slurp::Test
