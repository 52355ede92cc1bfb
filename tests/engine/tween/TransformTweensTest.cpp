/*
 * Checks the tween helpers that move, scale, turn, jump and shake a Transform, along with the
 * generic Rotate and Shake that work through a getter and a setter. Each test starts tweens,
 * advances the engine by Frames and compares the pose; sixteen frames make one second, so expected
 * poses follow from the frame count. Linear ease is set wherever a value in mid-flight is worked
 * out by hand. The last tests cover what happens to tweens when they are killed, when their object
 * is destroyed and when there was no transform to begin with.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "TweenFixture.h"
#include "engine/core/Transform.h"
#include "engine/tween/TransformTweens.h"

namespace Slurp::Test {
namespace {

using Engine::Ease;
using Engine::LoopType;
namespace Quat = Engine::Quat;
using Engine::RotateMode;
using Engine::Transform;
using Engine::Tween;
using Engine::Vector3;
namespace Tweens = Engine::Tweens;

void ExpectVec(const Vector3& got, const Vector3& want, float tol = 1e-5f) {
    EXPECT_NEAR(got.x, want.x, tol);
    EXPECT_NEAR(got.y, want.y, tol);
    EXPECT_NEAR(got.z, want.z, tol);
}

// The parent stands at x = 10, so world and local positions of the child differ by 10 and a helper
// that mixes them up is caught.
class TransformTweenTest : public TweenTest {
protected:
    // Must be declared before t: members are initialised in this order, and the child is made with
    // this pointer.
    Transform* parent = Make("Parent")->transform();
    Transform* t = Make("Child", parent)->transform();
    TransformTweenTest() { parent->SetPosition({10, 0, 0}); }
};

TEST_F(TransformTweenTest, WorldAndLocalMovesAndScale) {
    Engine::DOMove(t, {10, 4, 0}, 0.5f).SetEase(Ease::Linear);
    Frames(8);
    ExpectVec(t->Position(), {10, 4, 0});
    ExpectVec(t->LocalPosition(), {0, 4, 0});
    Engine::DOLocalMove(t, {2, 0, 0}, 0.5f);
    Engine::DOScale(t, 3.0f, 0.5f);
    Frames(8);
    ExpectVec(t->Position(), {12, 0, 0});
    ExpectVec(t->LocalScale(), {3, 3, 3});
    // Two tweens run on one position at the same time, one on local y and one on world x. Each may
    // write only its own axis, or the other's progress would be lost.
    Engine::DOLocalMoveY(t, 5.0f, 0.25f);
    Engine::DOMoveX(t, 0.0f, 0.25f);
    Frames(4);
    ExpectVec(t->Position(), {0, 5, 0});
}

TEST_F(TransformTweenTest, SnappingWritesWholeUnits) {
    Engine::DOLocalMove(t, {10, 0, 0}, 1.0f, true).SetEase(Ease::Linear);
    Frames(5);  // 3.125 -> 3
    EXPECT_EQ(t->LocalPosition().x, 3.0f);
}

TEST_F(TransformTweenTest, FastRotationTakesTheShortWayAndFullTurnModeTurnsEveryDegree) {
    Transform* fast = Make("Fast")->transform();
    // The same target in two modes: this one counts the angles and turns all the way round, so
    // after 4 of 16 frames it stands at -90. The default mode looks only at the final orientation,
    // which is the one it already has.
    Engine::DORotate(t, {0, 0, -360}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Engine::DORotate(fast, {0, 0, -360}, 1.0f).SetEase(Ease::Linear);
    Frames(4);
    EXPECT_NEAR(Quat::Angle(t->Rotation(), Quat::Euler(0, 0, -90)), 0.0f, 0.05f);
    EXPECT_NEAR(Quat::Angle(fast->Rotation(), Quat::Identity()), 0.0f, 0.05f) << "-360 is where it already is";
    Frames(4);
    EXPECT_NEAR(Quat::Angle(t->Rotation(), Quat::Euler(0, 0, 180)), 0.0f, 0.05f);
    Frames(8);
    EXPECT_NEAR(Quat::Angle(t->Rotation(), Quat::Identity()), 0.0f, 0.05f);

    // Yaw 180 the short way (the slime turning to the camera), default ease.
    Engine::DORotate(fast, {0, 180, 0}, 0.5f);
    Frames(8);
    EXPECT_NEAR(Quat::Angle(fast->Rotation(), Quat::Euler(0, 180, 0)), 0.0f, 0.05f);
}

TEST_F(TransformTweenTest, GenericRotationTurnsAnyQuaternionValueTheFullWay) {
    Engine::Quaternion q = Quat::Identity();
    Tweens::Rotate([&] { return q; }, [&](const Engine::Quaternion& v) { q = v; }, {0, 0, -360}, 1.0f, RotateMode::FastBeyond360)
        .SetEase(Ease::Linear);
    // 12 of 16 frames turn it by -270 degrees, the same orientation as +90.
    Frames(12);
    EXPECT_NEAR(Quat::Angle(q, Quat::Euler(0, 0, 90)), 0.0f, 0.05f) << "three quarters of the way round";
    Frames(4);
    EXPECT_NEAR(Quat::Angle(q, Quat::Identity()), 0.0f, 0.05f);
}

TEST_F(TransformTweenTest, FullTurnStartsFromAnglesJustBelowZeroWithoutAnExtraTurn) {
    // An angle of -0.01 can also be read as 359.99. Starting from there, the turn to 90 would run
    // backwards through about 225 at half time instead of 45.
    t->SetLocalRotation(Quat::Euler(0, 0, -0.01f));
    Engine::DOLocalRotate(t, {0, 0, 90}, 1.0f, RotateMode::FastBeyond360).SetEase(Ease::Linear);
    Frames(8);
    EXPECT_NEAR(Quat::Angle(t->LocalRotation(), Quat::Euler(0, 0, 45)), 0.0f, 0.05f);
}

TEST_F(TransformTweenTest, AxisAddModesAddTheAnglesToTheCurrentRotation) {
    t->SetLocalRotation(Quat::Euler(90, 0, 0));
    // The angles are added about the object's own axes, which is why the expected rotation has the
    // start on the left of the product. 720 degrees are two whole turns, so it ends as it began.
    Engine::DOLocalRotate(t, {0, 0, 720}, 1.0f, RotateMode::LocalAxisAdd).SetEase(Ease::Linear);
    Frames(4);  // a quarter: 180 about its own z
    EXPECT_NEAR(Quat::Angle(t->LocalRotation(), Quat::Euler(90, 0, 0) * Quat::Euler(0, 0, 180)), 0.0f, 0.05f);
    Frames(12);
    EXPECT_NEAR(Quat::Angle(t->LocalRotation(), Quat::Euler(90, 0, 0)), 0.0f, 0.05f);
}

TEST_F(TransformTweenTest, JumpPeaksAtItsPowerAndLandsExactlyOnItsEnd) {
    struct Case {
        int jumps;
        bool local;
    };
    for (Case c : {Case{1, false}, Case{3, true}}) {
        SCOPED_TRACE(c.jumps);
        t->SetLocalPosition({0, 0, 0});
        // Both ends are the same spot, given once in the parent's space and once in the world, 10
        // further along x.
        const Vector3 end = c.local ? Vector3(4, 0, 2) : Vector3(14, 0, 2);
        Tween j = (c.local ? Engine::DOLocalJump(t, end, 2.0f, c.jumps, 1.5f) : Engine::DOJump(t, end, 2.0f, c.jumps, 1.5f))
                      .SetEase(Ease::Linear);
        float peak = 0;
        int landings = 0;
        float previous = 0;
        // 24 frames are the full 1.5 s. Three jumps take 8 frames each and peak at their 4th, a
        // single one at frame 12, so a sample falls exactly on the top.
        for (int i = 0; i < 24; ++i) {
            Frames(1);
            float y = t->LocalPosition().y;
            peak = std::max(peak, y);
            // Counts a landing when the height comes back to the ground after being above it, so
            // the start is not counted.
            landings += y < 1e-4f && previous > 1e-4f;
            previous = y;
        }
        EXPECT_FALSE(j.IsActive());
        EXPECT_EQ(t->LocalPosition(), Vector3(4, 0, 2)) << "exactly the end point";
        EXPECT_NEAR(peak, 2.0f, 1e-4f);
        EXPECT_EQ(landings, c.jumps);
    }
}

TEST_F(TransformTweenTest, EndlessRelativeHopReturnsToItsSpotEveryLoop) {
    t->SetLocalPosition({1, 0, 1});
    // The zero end point is relative to the start, so each loop ends where it began. At half time
    // out-quad has reached 0.75; the height there is 4 * 0.75 * 0.25 = 0.75 of 0.05, or 0.0375.
    Engine::DOLocalJump(t, Vector3(0), 0.05f, 1, 0.5f).SetRelative().SetLoops(-1, LoopType::Restart);
    for (int loop = 0; loop < 3; ++loop) {
        Frames(4);  // default out-quad: three quarters of the hop, 0.75 of its height
        EXPECT_FLOAT_EQ(t->LocalPosition().y, 0.0375f);
        Frames(4);
        ExpectVec(t->LocalPosition(), {1, 0, 1});
    }
}

TEST_F(TransformTweenTest, FadingShakeStaysWithinItsStrengthAndEndsAtTheOrigin) {
    struct Case {
        Engine::ShakeRandomness mode;
        bool fadeOut;
    };
    for (Case c : {Case{Engine::ShakeRandomness::Full, true}, Case{Engine::ShakeRandomness::Harmonic, true},
                   Case{Engine::ShakeRandomness::Full, false}}) {
        SCOPED_TRACE(static_cast<int>(c.mode));
        t->SetLocalPosition({1, 2, 3});
        const Vector3 strength{0.5f, 0.25f, 0.0f};
        Tween s = Engine::DOShakePosition(t, 1.0f, strength, 20, 90, false, c.fadeOut, c.mode).SetEase(Ease::Linear);
        float moved = 0, late = 0;
        for (int i = 0; i < 16; ++i) {
            Frames(1);
            Vector3 d = t->LocalPosition() - Vector3(1, 2, 3);
            EXPECT_LE(std::fabs(d.x), strength.x + 1e-5f);
            EXPECT_LE(std::fabs(d.y), strength.y + 1e-5f);
            EXPECT_EQ(d.z, 0.0f) << "no strength on z";
            moved = std::max(moved, glm::length(d));
            // Looks at the 14th and 15th frames. The 16th is left out because it lies on the
            // origin with or without fading.
            if (i >= 13 && i < 15) late = std::max(late, glm::length(d));
        }
        // Without this, a shake that never moved would pass every limit above.
        EXPECT_GT(moved, 0.1f);
        if (c.fadeOut) {
            // The strength vector is about 0.56 long, so the late offset must stay below about
            // 0.11.
            EXPECT_LT(late, 0.2f * glm::length(strength)) << "faded towards the end";
        }
        EXPECT_FALSE(s.IsActive());
        EXPECT_EQ(t->LocalPosition(), Vector3(1, 2, 3)) << "back exactly at the origin";
    }
}

TEST_F(TransformTweenTest, EndlessCameraShakeKilledLeavesItWhereItIs) {
    // The struggle's camera tremble: short, faint, looping until stopped.
    Tween shake = Engine::DOShakePosition(t, 0.25f, Vector3(0.0075f), 100, 90, false, true).SetEase(Ease::Linear).SetLoops(-1);
    Frames(4);
    ExpectVec(t->LocalPosition(), {0, 0, 0});  // every loop ends at the origin
    // Stops in the middle of the second 0.25 s loop, where the offset is not zero.
    Frames(2);
    EXPECT_GT(glm::length(t->LocalPosition()), 0.0f);
    EXPECT_TRUE(shake.IsActive());
    // Killing does not run the tween to its end, so the position is not put back to the origin.
    shake.Kill();
    Vector3 at = t->LocalPosition();
    Frames(4);
    EXPECT_EQ(t->LocalPosition(), at);
}

TEST_F(TransformTweenTest, TwoDimensionalShakeStaysInItsPlane) {
    Engine::Vector2 p{5, 5};
    Engine::ShakeSettings settings;
    settings.duration = 0.5f;
    // Strength is set on all three axes, but the value has only x and y to receive it.
    settings.strength = Vector3(2.0f);
    Tween s = Tweens::Shake([&] { return p; }, [&](const Engine::Vector2& v) { p = v; }, settings);
    Frames(4);
    EXPECT_GT(glm::length(p - Engine::Vector2(5, 5)), 0.0f);
    Frames(4);
    EXPECT_EQ(p, Engine::Vector2(5, 5));
    EXPECT_FALSE(s.IsActive());
}

TEST_F(TransformTweenTest, DestroyedObjectStopsItsTransformTweensAndDOKillFindsThem) {
    Transform* other = Make("Other")->transform();
    Engine::DOMove(other, {1, 1, 1}, 1.0f);
    Engine::DOScale(other, 2.0f, 1.0f);
    Engine::DOShakePosition(t, 1.0f, 1.0f).SetLoops(-1);
    // Counts the move and the scale on this transform. The shake on t must not be counted and is
    // left for the destruction below to stop.
    EXPECT_EQ(Engine::DOKill(other), 2);
    Engine::Object::Destroy(t->gameObject());
    Frames(3);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

TEST_F(TransformTweenTest, NullTransformIsReported) {
    // A null target gives a tween that is not active, and an error naming the call that was made.
    Tween none = Engine::DOMove(nullptr, {1, 1, 1}, 1.0f);
    EXPECT_FALSE(none.IsActive());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Tween: DOMove on a null transform"));
    Engine::DOShakePosition(nullptr, 1.0f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "DOShakePosition on a null transform"));
}

}  // namespace
}  // namespace Slurp::Test
