// The core's camera rig: the brain's blends between virtual cameras, the follow camera, the
// sample mover and the test harness's schedule.
#include <cmath>

#include "CoreTest.h"
#include "core/cameras/CameraBrain.h"
#include "core/cameras/ClassForTestingDifferent.h"
#include "core/cameras/FollowCamera.h"
#include "core/cameras/Player.h"
#include "core/cameras/VirtualCamera.h"
#include "core/saves/NewSaveManager.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

using namespace Scripts::Core;
using Engine::Quaternion;
using Engine::Vector3;
using Scripts::ClassForTestingDifferent;
using Slurp::Test::CoreTest;

namespace {

// Drives the camera components with fixed time steps and compares where they end up with
// worked-out positions. The fixture puts two virtual cameras under a brain, next to a main camera;
// a test activates one by index, steps time and measures how far the main camera has moved between
// the two poses. The follow camera and the circling mover are stepped alone, while the harness
// test lets a schedule switch the brain's cameras. At 0.05 s a frame, 20 steps make one second and
// a two-second blend takes 40.
constexpr float Frame = 0.05f;

class CameraRigTest : public CoreTest {
protected:
    // A main camera and a brain with two virtual cameras: 0 high behind, 1 low to the side.
    void Build() {
        Engine::GameObject* cam = Make("Main Camera");
        cam->SetTag("MainCamera");
        main = cam->AddComponent<Engine::Camera>()->transform();
        Engine::GameObject* b = Make("Brain");
        // The brain is handed no list of cameras, so both children must exist and stand in their
        // poses before it wakes. They are created in index order, which the calls to
        // ActivateCamera rely on.
        b->SetActive(false);
        for (int i = 0; i < 2; ++i) {
            vc[i] = Make(i == 0 ? "Overview" : "Side", b->transform())->AddComponent<VirtualCamera>();
            vc[i]->transform()->SetPositionAndRotation(Poses[i].position, Poses[i].rotation);
        }
        brain = b->AddComponent<CameraBrain>();
        b->SetActive(true);
        // One frame brings the main camera to camera 0, the state the tests start from.
        Step(1, Frame);
    }
    // Share of the way from pose 0 to pose 1 the main camera has covered.
    float Covered() const {
        // Distance from pose 0 divided by the distance between the poses, which is sqrt(10² + 6² +
        // 10²), about 15.36; 7.68 travelled gives 0.5. It carries no direction, so it means
        // progress just as long as the camera keeps to the line between the two.
        return glm::length(main->Position() - Poses[0].position) / glm::length(Poses[1].position - Poses[0].position);
    }
    void ExpectAt(const Engine::Transform* t) const {
        EXPECT_LT(glm::length(main->Position() - t->Position()), 1e-4f);
        // A quaternion and its negative describe the same rotation, hence the absolute value; 1
        // means equal.
        EXPECT_GT(std::fabs(Engine::Quat::Dot(main->Rotation(), t->Rotation())), 0.99999f);
    }

    struct Pose {
        Vector3 position;
        Quaternion rotation;
    };
    inline static const Pose Poses[2] = {{{0, 10, -10}, Engine::Quat::Euler(45, 0, 0)},
                                         {{10, 4, 0}, Engine::Quat::Euler(20, -90, 0)}};
    Engine::Transform* main = nullptr;
    VirtualCamera* vc[2] = {};
    CameraBrain* brain = nullptr;
};

}  // namespace

TEST_F(CameraRigTest, TheFirstCameraLeadsAndActivatingTheActiveOneStartsNoBlend) {
    Build();
    ExpectAt(vc[0]->transform());
    EXPECT_TRUE(vc[0]->gameObject()->activeSelf());
    EXPECT_FALSE(vc[1]->gameObject()->activeSelf());
    brain->ActivateCamera(0);
    EXPECT_FALSE(brain->IsBlending());
    // An index out of range is refused with a warning, and camera 0 stays active.
    brain->ActivateCamera(7);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "CameraBrain: no virtual camera 7 (there are 2)"));
    EXPECT_EQ(brain->ActiveCamera(), vc[0]);
    EXPECT_TRUE(vc[0]->gameObject()->activeSelf());
}

TEST_F(CameraRigTest, TwoSecondBlendEasesInAndOutThenThePlainCopyTakesOver) {
    Build();
    brain->ActivateCamera(1);
    // The active objects are swapped at once, before any frame has passed; the main camera catches
    // up during the blend.
    EXPECT_TRUE(brain->IsBlending());
    EXPECT_TRUE(vc[1]->gameObject()->activeSelf());
    EXPECT_FALSE(vc[0]->gameObject()->activeSelf());
    Step(10, Frame);  // 0.5 s: slow start
    // A linear blend would have covered 0.5 / 2 = 0.25 by now, so less than 0.2 shows the slow
    // start.
    EXPECT_LT(Covered(), 0.2f);
    Step(10, Frame);  // 1.0 s: half way
    EXPECT_NEAR(Covered(), 0.5f, 0.02f);
    // Half way, the rotation must be about as far from one pose as from the other, within 3
    // degrees.
    EXPECT_NEAR(Engine::Quat::Angle(main->Rotation(), Poses[0].rotation),
                Engine::Quat::Angle(main->Rotation(), Poses[1].rotation), 3.0f);
    Step(10, Frame);  // 1.5 s: slow end
    EXPECT_GT(Covered(), 0.8f);
    // One frame more than the 40 needed, so rounding in the summed steps cannot leave the blend
    // open.
    Step(11, Frame);  // 2.05 s: there, and the blend is over
    ExpectAt(vc[1]->transform());
    EXPECT_FALSE(brain->IsBlending());
    // Once the blend is over, a moved camera is matched within a single frame, without easing.
    vc[1]->transform()->SetPosition({12, 4, 1});
    Step(1, Frame);
    ExpectAt(vc[1]->transform());
}

TEST_F(CameraRigTest, ABlendFollowsAMovingTargetAndOneCutShortStartsWhereTheCameraIs) {
    Build();
    brain->ActivateCamera(1);
    for (int i = 0; i < 20; ++i) {
        vc[1]->transform()->SetPosition(Poses[1].position + Vector3(0, 0, 0.1f * static_cast<float>(i)));
        Step(1, Frame);
    }
    const Vector3 midway = main->Position();
    brain->ActivateCamera(0);
    // A frame of 1 ms gives the new blend almost no time to move, so a larger distance than 0.01
    // could come just from a jump.
    Step(1, 0.001f);
    EXPECT_LT(glm::length(main->Position() - midway), 0.01f) << "no jump back to camera 1's pose";
    Step(40, Frame);
    ExpectAt(vc[0]->transform());

    brain->ActivateCamera(1);
    for (int i = 0; i < 41; ++i) {
        // The target moves during the whole blend, so ending exactly on it shows that its pose is
        // read anew and not fixed at activation.
        vc[1]->transform()->SetPosition(Poses[1].position + Vector3(0, 0, 0.1f * static_cast<float>(i)));
        Step(1, Frame);
    }
    ExpectAt(vc[1]->transform());
}

TEST_F(CameraRigTest, FollowCameraClosesTenPercentPerStepAndHoldsWhenNotFollowing) {
    Engine::Transform* target = Make("Target")->transform();
    auto* follow = Make("Follower")->AddComponent<FollowCamera>();
    follow->transform()->SetPosition({0, 5, -5});
    follow->target = target;
    Step(1, 0.02f);  // Start: offset (0, 5, -5)
    EXPECT_EQ(follow->Offset(), Vector3(0, 5, -5));
    target->SetPosition({10, 0, 0});
    Step(1, 0.02f);
    // The offset has no x part, so the goal is x = 10: a tenth of 10 gives 1, then a tenth of the
    // remaining 9 gives 1.9.
    EXPECT_NEAR(follow->transform()->Position().x, 1.0f, 1e-4f);
    Step(1, 0.02f);
    EXPECT_NEAR(follow->transform()->Position().x, 1.9f, 1e-4f);
    follow->SetFollowingTarget(false);
    Step(5, 0.02f);
    EXPECT_NEAR(follow->transform()->Position().x, 1.9f, 1e-4f);

    auto* lone = Make("Lone")->AddComponent<FollowCamera>();  // no target: stays put
    lone->transform()->SetPosition({3, 3, 3});
    Step(5, 0.02f);
    EXPECT_EQ(lone->transform()->Position(), Vector3(3, 3, 3));
}

TEST_F(CameraRigTest, SampleMoverCirclesTheOriginOneRadianPerSecondAtItsHeight) {
    auto* mover = Make("Mover")->AddComponent<Scripts::Player>();
    mover->transform()->SetPosition({5, 1.5f, 0});
    Step(50, 0.02f);  // 1 s
    const Vector3 p = mover->transform()->Position();
    // After 50 steps of 0.02 s the angle is 1 radian, so x is about 2.70 and z about 4.21; the
    // radius equals the starting distance of 5.
    EXPECT_NEAR(p.x, 5.0f * std::cos(1.0f), 1e-3f);
    EXPECT_NEAR(p.z, 5.0f * std::sin(1.0f), 1e-3f);
    EXPECT_FLOAT_EQ(p.y, 1.5f);
}

TEST_F(CameraRigTest, HarnessRegistersItsSaveManagerAndSwitchesCamerasOnItsSchedule) {
    Build();
    auto* harness = Make("Harness")->AddComponent<ClassForTestingDifferent>();
    // No frame is stepped before this check, so the registration must happen while the component
    // is added.
    ASSERT_TRUE(ServiceLocator::IsRegistered<Saves::NewSaveManager>());
    EXPECT_EQ(&ServiceLocator::GetService<Saves::NewSaveManager>(), harness->SaveManager());
    EXPECT_FLOAT_EQ(harness->SaveManager()->Delay(), 5.0f);
    Step(48, Frame);  // 2.4 s
    EXPECT_EQ(brain->ActiveCamera(), vc[0]);
    Step(4, Frame);  // 2.6 s
    EXPECT_EQ(brain->ActiveCamera(), vc[1]);
    EXPECT_TRUE(brain->IsBlending());
    // 48 + 4 + 98 frames are 150, or 7.5 s, by which time the schedule must have returned to
    // camera 0.
    Step(98, Frame);  // 7.5 s
    EXPECT_EQ(brain->ActiveCamera(), vc[0]);
    // The switch back has already happened, so 41 more frames, 2.05 s, cover its whole two-second
    // blend.
    Step(41, Frame);
    ExpectAt(vc[0]->transform());
    Engine::Object::DestroyImmediate(harness->gameObject());
    EXPECT_FALSE(ServiceLocator::IsRegistered<Saves::NewSaveManager>()) << "the harness takes back what it registered";
}
