#include <gtest/gtest.h>

#include "engine/core/Transform.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplineFollower.h"
#include "engine/spline/SplinePositioner.h"
#include "support/TestEngine.h"

namespace Slurp::Test {
namespace {

using namespace Engine;

constexpr float Eps = 1e-3f;

void ExpectNear(const Vector3& a, const Vector3& b, float eps = Eps) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class SplineTest : public EngineTest {
public:
    Spline* MakeSpline(std::vector<Vector3> points, bool closed, const Vector3& at = Vector3(0)) {
        GameObject* g = Make("Path");
        g->transform()->SetPosition(at);
        auto* s = g->AddComponent<Spline>();
        s->SetPoints(std::move(points), closed);
        return s;
    }
    // A closed square of side 4 centred on the origin, corners at (±2, 0, ±2), starting at
    // (2, 0, -2) and heading for (2, 0, 2).
    Spline* Square() { return MakeSpline({{2, 0, -2}, {2, 0, 2}, {-2, 0, 2}, {-2, 0, -2}}, true); }
};

struct Case {
    double percent;
    Vector3 position;
    Vector3 forward;
};

TEST_F(SplineTest, AnOpenStraightPathIsEvaluatedByDistance) {
    // Uneven spacing: percent still follows length, not point index.
    Spline* s = MakeSpline({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}}, false, {0, 2, 0});
    EXPECT_NEAR(s->Length(), 4.0f, Eps);
    for (const Case& c : {Case{0.0, {0, 2, 0}, {1, 0, 0}}, Case{0.5, {2, 2, 0}, {1, 0, 0}}, Case{1.0, {4, 2, 0}, {1, 0, 0}},
                          Case{-1.0, {0, 2, 0}, {1, 0, 0}}, Case{2.0, {4, 2, 0}, {1, 0, 0}}}) {
        SCOPED_TRACE(c.percent);
        SplineSample p = s->Evaluate(c.percent);
        ExpectNear(p.position, c.position, 2e-2f);
        ExpectNear(p.forward, c.forward);
    }
}

TEST_F(SplineTest, AClosedSquarePassesThroughItsCornersSymmetrically) {
    Spline* s = Square();
    // Halfway round is the opposite corner; the end meets the start.
    ExpectNear(s->EvaluatePosition(0.0), {2, 0, -2});
    ExpectNear(s->EvaluatePosition(0.25), {2, 0, 2}, 1e-2f);
    ExpectNear(s->EvaluatePosition(0.5), {-2, 0, 2}, 1e-2f);
    ExpectNear(s->EvaluatePosition(1.0), {2, 0, -2});
    ExpectNear(s->EvaluatePosition(1.25), s->EvaluatePosition(0.25));  // a closed path wraps
    // Through a corner the path turns smoothly: at the start it heads halfway between the
    // side it arrives on (+X) and the side it leaves on (+Z).
    ExpectNear(s->Evaluate(0.0).forward, glm::normalize(Vector3(1, 0, 1)), 1e-2f);
    ExpectNear(s->Evaluate(0.125).position, {s->Evaluate(0.125).position.x, 0, 0}, 1e-2f);
    EXPECT_GT(s->Evaluate(0.125).position.x, 2.0f) << "centripetal curves bulge a little outside the corners";
    // Length: between the square's perimeter and its circumscribed circle.
    EXPECT_GT(s->Length(), 16.0f);
    EXPECT_LT(s->Length(), 2 * Mathf::PI * 2.83f);
}

TEST_F(SplineTest, FollowsTheTransformOfItsObject) {
    Spline* s = Square();
    float length = s->Length();
    s->transform()->SetPosition({10, 0, 0});
    s->transform()->SetLocalScale(Vector3(2));
    ExpectNear(s->EvaluatePosition(0.5), {6, 0, 4}, 2e-2f);
    EXPECT_NEAR(s->Length(), 2 * length, 1e-2f);
}

TEST_F(SplineTest, DegeneratePathsDoNotBreak) {
    Spline* none = MakeSpline({}, false, {1, 2, 3});
    ExpectNear(none->EvaluatePosition(0.5), {1, 2, 3});
    EXPECT_EQ(none->Length(), 0.0f);
    Spline* one = MakeSpline({{1, 0, 0}}, false, {1, 2, 3});
    ExpectNear(one->EvaluatePosition(0.7), {2, 2, 3});
    Spline* repeated = MakeSpline({{0, 0, 0}, {0, 0, 0}, {0, 0, 2}}, false);
    SplineSample p = repeated->Evaluate(0.5);
    ExpectNear(p.position, {0, 0, 1}, 2e-2f);
    ExpectNear(p.forward, {0, 0, 1});
}

TEST_F(SplineTest, AFollowerLoopsAtItsSpeedAndFacesAlongThePath) {
    Spline* s = Square();
    float length = s->Length();
    GameObject* item = Make("Item");
    auto* f = item->AddComponent<SplineFollower>();
    f->spline = s;
    f->followSpeed = length / 4.0f;  // a quarter of the way round per second
    f->wrapMode = SplineWrapMode::Loop;
    Step(1, 0.0f);
    ExpectNear(item->transform()->Position(), {2, 0, -2});

    Step(50, 0.02f);  // 1 s
    EXPECT_NEAR(f->Percent(), 0.25, 1e-3);
    ExpectNear(item->transform()->Position(), {2, 0, 2}, 2e-2f);
    ExpectNear(item->transform()->Forward(), s->Evaluate(0.25).forward, 1e-3f);

    Step(150, 0.02f);  // 3 s more: once round, back at the start (0 and 1 are the same place)
    EXPECT_NEAR(std::min(f->Percent(), 1.0 - f->Percent()), 0.0, 2e-3);
    Step(100, 0.02f);  // past the start: loops instead of stopping
    EXPECT_NEAR(f->Percent(), 0.5, 2e-3);
    ExpectNear(item->transform()->Position(), {-2, 0, 2}, 2e-2f);
}

TEST_F(SplineTest, OpenPathsClampOrPingPong) {
    Spline* s = MakeSpline({{0, 0, 0}, {0, 0, 10}}, false);
    GameObject* a = Make("A");
    auto* clamp = a->AddComponent<SplineFollower>();
    clamp->spline = s;
    clamp->followSpeed = 4;
    GameObject* b = Make("B");
    auto* pong = b->AddComponent<SplineFollower>();
    pong->spline = s;
    pong->followSpeed = 4;
    pong->wrapMode = SplineWrapMode::PingPong;
    Step(150, 0.02f);  // 3 s: 12 units
    EXPECT_NEAR(clamp->Percent(), 1.0, 1e-6);
    EXPECT_NEAR(pong->Percent(), 0.8, 1e-3);
    EXPECT_LT(pong->CurrentSpeed(), 0.0f);
    ExpectNear(b->transform()->Forward(), {0, 0, 1});  // faces the path, not its motion
}

TEST_F(SplineTest, APositionerTrailsItsTargetAndWrapsRoundTheStart) {
    Spline* s = Square();
    float length = s->Length();
    GameObject* engine = Make("Engine");
    auto* f = engine->AddComponent<SplineFollower>();
    f->spline = s;
    f->followSpeed = 1.5f;
    f->wrapMode = SplineWrapMode::Loop;
    GameObject* car = Make("Car");
    auto* p = car->AddComponent<SplinePositioner>();
    p->spline = s;
    p->followTarget = f;
    p->followTargetDistance = 1.0f;
    p->followLoop = true;
    Step(1, 0.0f);
    EXPECT_NEAR(p->Percent(), 1.0 - 1.0 / length, 1e-4) << "behind the start wraps to the end";
    Step(60, 0.02f);  // the engine went 1.8 units
    double expected = (f->Percent() * length - 1.0) / length;
    EXPECT_NEAR(p->Percent(), expected, 1e-4);
    ExpectNear(car->transform()->Position(), s->EvaluatePosition(expected));

    p->followLoop = false;
    f->SetPercent(0.0);
    Step(1, 0.0f);
    EXPECT_EQ(p->Percent(), 0.0) << "without looping it waits at the start";
}

TEST_F(SplineTest, TheSplineAndItsFollowersAreAuthoredByName) {
    EXPECT_NE(ComponentRegistry::Find("Spline"), nullptr);
    EXPECT_NE(ComponentRegistry::Find("SplineFollower"), nullptr);
    EXPECT_NE(ComponentRegistry::Find("SplinePositioner"), nullptr);
}

}  // namespace
}  // namespace Slurp::Test
