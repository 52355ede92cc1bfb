// Rendered for real (Mesa llvmpipe, SDL_VIDEODRIVER=offscreen): a slime skin behind a box shows
// through it as a silhouette in the skin's colour, so the player never loses the slime.
#include <gtest/gtest.h>

#include <memory>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "support/GlTest.h"

namespace Slurp::Test {
namespace {

using namespace Engine;

class SilhouetteRenderTest : public GlTest {
protected:
    void SetUp() override {
        GlTest::SetUp();
        if (HasFatalFailure()) return;
        QualitySettings::SetQualityLevel(1);
        target = std::make_shared<RenderTexture>(160, 160);
        // The game's view: from behind and above, looking down at the slime.
        GameObject* camObj = GameObject::Create("Camera");
        camObj->transform()->SetPosition({0, 7, -6});
        camObj->transform()->LookAt({0, 0.6f, 0});
        cam = camObj->AddComponent<Camera>();
        cam->fieldOfView = 40;
        cam->clearColor = Color(0, 0, 0, 1);
        cam->targetTexture = target;
        GameObject::Create("Sun")->AddComponent<Light>()->transform()->SetEulerAngles({50, -30, 0});
    }
    // The skin's body colour against a grey box: how much bluer than grey the pixel is.
    int Blueness(const Vector3& world) {
        Step();
        EXPECT_TRUE(target->ReadPixels(image));
        const Vector3 vp = cam->WorldToViewportPoint(world);
        const int x = static_cast<int>(vp.x * 160), y = 159 - static_cast<int>(vp.y * 160);
        const auto& p = image.Pixels();
        const size_t i = (static_cast<size_t>(y) * 160 + static_cast<size_t>(x)) * 4;
        return p[i + 2] - (p[i] + p[i + 1]) / 2;
    }

    std::shared_ptr<RenderTexture> target;
    Camera* cam = nullptr;
    Texture image;
};

TEST_F(SilhouetteRenderTest, ABoxBetweenSlimeAndCameraShowsTheSlimeThroughIt) {
    auto skin = Resources::Load<Template>("CharacterSkins/Slime_4");  // the blue skin
    ASSERT_TRUE(skin);
    GameObject* slime = Instantiate(skin->Root(), Vec3::Zero, Quat::Identity());
    slime->transform()->SetLocalScale(Vector3(1.5f));
    auto* body = slime->GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_NE(body, nullptr);
    EXPECT_GT(body->silhouette, 0.0f) << "the skin's body asks for a silhouette";
    const Vector3 slimeMiddle(0, 0.75f, 0);
    EXPECT_GT(Blueness(slimeMiddle), 40) << "in plain view";

    // A grey box standing 2 units in front of the slime, tall enough to hide it.
    GameObject* box = GameObject::Create("Box");
    box->transform()->SetPosition({0, 1.75f, -2.0f});
    box->transform()->SetLocalScale({2.5f, 3.5f, 0.8f});
    box->AddComponent<MeshFilter>()->SetMesh(Primitives::Get(PrimitiveType::Cube));
    auto boxMaterial = std::make_shared<Material>(ShaderKind::Lit, "Box");
    boxMaterial->SetColor("_BaseColor", Color(0.6f, 0.6f, 0.6f));
    box->AddComponent<MeshRenderer>()->SetSharedMaterial(boxMaterial);
    const int seenThrough = Blueness(slimeMiddle);
    EXPECT_GT(seenThrough, 30) << "the silhouette shows through the box (" << seenThrough << ")";
    int seeThroughParts = 0;  // the body and the dark parts of its face
    for (Renderer* r : slime->GetComponentsInChildren<Renderer>()) seeThroughParts += r->silhouette > 0.0f ? 1 : 0;
    EXPECT_GE(seeThroughParts, 3) << "the face shows through too";
    EXPECT_EQ(Rt().GetSystem<RenderSystem>().Stats().silhouetteDrawCalls, seeThroughParts) << "one extra draw each";

    body->silhouette = 0.0f;
    EXPECT_LT(Blueness(slimeMiddle), 12) << "without it the box hides the slime";
}

}  // namespace
}  // namespace Slurp::Test
