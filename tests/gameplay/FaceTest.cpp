// The slime's face: turned to the play camera, blinking, biting, wincing, riding the squash.
#include "GameplayFixture.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "gameplay/player/Player.h"
#include "gameplay/player/SlimeFace.h"

using namespace Gameplay;
using Slurp::Test::GameplayTest;

class FaceTest : public GameplayTest {
protected:
    void SetUp() override { BuildScene(); }
    SlimeFace* Face() const { return Slime()->Face(); }
    Engine::Transform* Part(const char* path) const {
        return Slime()->slimeContainer->GetChild(0)->Find(std::string("Body/") + path);
    }
    // How squarely the skin faces the camera, seen from above: 1 straight at it.
    float FacingCamera() const {
        Engine::Vector3 face = Slime()->slimeContainer->Forward(), to = -Engine::Camera::Main()->transform()->Forward();
        face.y = to.y = 0.0f;
        return glm::dot(glm::normalize(face), glm::normalize(to));
    }
};

// Whichever way the slime goes, its face stays turned to the camera: square on when it heads
// straight away from the camera or toward it, leaning no more than the authored lean sideways.
TEST_F(FaceTest, TheFaceTurnsToTheCameraWhateverTheHeading) {
    ASSERT_NE(Face(), nullptr);
    ASSERT_TRUE(Face()->HasFace()) << "every skin has eyes and a mouth the face finds";
    const float leanCos = std::cos(Face()->leanDegrees * 3.14159265f / 180.0f) - 0.01f;
    const std::tuple<float, float, float> headings[] = {{0, 1, 0.99f}, {0, -1, 0.99f}, {1, 0, leanCos}, {-1, 0, leanCos},
                                                        {0.7f, 0.7f, leanCos}};
    for (auto [h, v, least] : headings) {
        Steer(h, v);
        Step(60);
        EXPECT_GE(FacingCamera(), least) << h << "," << v;
    }
}

TEST_F(FaceTest, EyesBlinkTheMouthBitesAndAStruggleWinces) {
    Engine::Transform* eye = Part("EyeLeft");
    Engine::Transform* smile = Part("Smile");
    ASSERT_TRUE(eye && smile);
    const float eyeOpen = eye->LocalScale().y, mouthRest = smile->LocalScale().y;
    float shutMost = 0.0f;
    for (int f = 0; f < 360 && shutMost < 0.5f; ++f) {  // six seconds hold at least one blink
        Step();
        shutMost = std::max(shutMost, Face()->EyesShut());
    }
    EXPECT_GE(shutMost, 0.5f) << "the eyes blink within six seconds";
    Step(30);
    EXPECT_NEAR(eye->LocalScale().y, eyeOpen, 1e-4f) << "and open again";

    Slime()->EatingAnimation(true);
    Step(5);
    EXPECT_GT(smile->LocalScale().y, 1.5f * mouthRest) << "a bite opens the mouth";
    Step(30);
    EXPECT_NEAR(smile->LocalScale().y, mouthRest, 1e-4f);

    Slime()->Struggle();
    Step(10);
    EXPECT_LT(eye->LocalScale().y, 0.5f * eyeOpen) << "squeezed shut";
    Step(90);
    EXPECT_NEAR(Face()->Wincing(), 0.0f, 1e-4f);
    EXPECT_NEAR(eye->LocalScale().y, eyeOpen, 1e-4f) << "and open again";
}

// Face and hat sit on the body's surface: a squash lowers them with it.
TEST_F(FaceTest, PartsOnTheBodyRideItsSquash) {
    Engine::Transform* eye = Part("EyeLeft");
    ASSERT_NE(eye, nullptr);
    Step();
    const float rest = eye->LocalPosition().y;
    Slime()->SkinRenderer()->deform.squash = 0.4f;
    Face()->LateUpdate();
    EXPECT_NEAR(eye->LocalPosition().y, rest * 0.6f, 0.02f);
}
