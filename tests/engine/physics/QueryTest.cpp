// Queries: OverlapSphere over every kind of collider, world bounds and closest points.
#include <algorithm>

#include "PhysicsFixture.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshFilter.h"

using namespace Engine;
using namespace Slurp::Test;

namespace {
// Preserves the order of the query's result, which the tests below compare along with the names.
std::vector<std::string> Names(const std::vector<Collider*>& cs) {
    std::vector<std::string> out;
    for (Collider* c : cs) out.push_back(c->gameObject()->Name());
    return out;
}
}  // namespace

TEST_F(PhysicsTest, OverlapSphereFindsTouchingShapesOfEveryKind) {
    Floor();
    Box("Sleeping", {0, 0.5f, 0});                  // asleep on the floor
    Sphere("Awake", {3, 5, 0}, 0.5f, true, false);  // falling
    Sphere("Zone", {-3, 1, 0}, 1.0f, false, true);  // a static trigger
    auto* cap = Make("Capsule");
    cap->transform()->SetPosition({0, 1, 4});
    cap->transform()->SetRotation(Quat::Euler(0, 0, 90));  // lying along x
    cap->AddComponent<CapsuleCollider>();                  // height 2, radius 0.5
    auto* tri = Make("Ramp");
    tri->transform()->SetPosition({0, 0, -5});
    tri->AddComponent<MeshCollider>()->SetMesh({{-1, 0, 0}, {1, 0, 0}, {0, 2, 0}}, {0, 1, 2});
    // One step lets the resting box fall asleep, while Awake has barely moved from y = 5 and is
    // still found there.
    Steps(1);
    struct Case {
        Vector3 center;
        float radius;
        std::vector<std::string> found;
    };
    // Several rows come in pairs just either side of a surface. The box's face is 0.3 from the
    // centre at x = 0.8, so radius 0.29 misses and 0.31 hits. The capsule's end sphere is centred
    // at (0.5, 1, 4) with radius 0.5: the higher point is sqrt(0.4² + 0.6²) = 0.72 away, beyond
    // 0.5 + 0.2, and the lower one 0.60, within it.
    const Case table[] = {
        {{0, 1.2f, 0}, 0.25f, {"Sleeping"}},
        {{0.5f + 0.3f, 0.5f, 0}, 0.29f, {}},  // just outside the box's face
        {{0.5f + 0.3f, 0.5f, 0}, 0.31f, {"Sleeping"}},
        {{3, 5, 0}, 0.1f, {"Awake"}},
        {{-3, 2.5f, 0}, 0.6f, {"Zone"}},  // triggers are found too
        {{0.9f, 1.6f, 4}, 0.2f, {}},      // above the capsule's end cap
        {{0.9f, 1.45f, 4}, 0.2f, {"Capsule"}},
        {{0, 1, -5.3f}, 0.25f, {}},  // in front of the triangle
        {{0, 1, -5.2f}, 0.25f, {"Ramp"}},
        {{0, -0.2f, 0}, 0.1f, {"Floor"}},
    };
    for (const Case& c : table) {
        SCOPED_TRACE(testing::Message() << c.center.x << "," << c.center.y << "," << c.center.z << " r " << c.radius);
        // The whole list must match, so an extra hit fails as surely as a missing one.
        EXPECT_EQ(Names(Physics::OverlapSphere(c.center, c.radius)), c.found);
    }
    auto all = Names(Physics::OverlapSphere({0, 0, 0}, 50));
    // The expected order is the order of creation, whether a collider is static, asleep, falling
    // or a trigger.
    EXPECT_EQ(all, (std::vector<std::string>{"Floor", "Sleeping", "Awake", "Zone", "Capsule", "Ramp"}));
}

TEST_F(PhysicsTest, OverlapSphereFollowsTheLayerMaskAndEnabledState) {
    auto* a = Box("A", {0, 0, 0}, Vector3(1.0f), false);
    auto* b = Box("B", {0.5f, 0, 0}, Vector3(1.0f), false);
    b->SetLayer(8);
    // Both boxes lie within the sphere, so the mask alone decides. Bit n of the mask admits layer
    // n.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1, 1u << 8)), (std::vector<std::string>{"B"}));
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0, 0}, 1, 1u << 0)), (std::vector<std::string>{"A"}));
    // The two boxes are switched off in different ways, one by its component and one by its
    // object. No step runs before the query, so both must take effect at once.
    a->GetComponent<BoxCollider>()->SetEnabled(false);
    b->SetActive(false);
    EXPECT_TRUE(Physics::OverlapSphere({0, 0, 0}, 1).empty());
}

TEST_F(PhysicsTest, BoundsAndClosestPointFollowRotationScaleAndCentre) {
    auto* g = Make("Crate");
    g->transform()->SetPosition({1, 2, 3});
    g->transform()->SetRotation(Quat::Euler(0, 45, 0));
    g->transform()->SetLocalScale({2, 1, 2});
    auto* box = g->AddComponent<BoxCollider>();
    box->SetSize({1, 1, 1});
    // The offset is in local space and follows the scale: 2 + 0.5 * 1 puts the centre at y = 2.5.
    box->SetCenter({0, 0.5f, 0});
    Bounds b = box->Bounds();
    EXPECT_NEAR(b.center.y, 2.5f, 1e-5f);
    EXPECT_NEAR(b.extents.x, std::sqrt(2.0f), 1e-4f);  // a 2 x 2 square turned 45 degrees
    EXPECT_NEAR(b.extents.y, 0.5f, 1e-5f);
    // Only x lies outside the bounds, so only x is pulled in, to the centre plus the extent: 1 +
    // 1.414.
    Vector3 p = box->ClosestPointOnBounds({10, 2.5f, 3});
    EXPECT_NEAR(p.x, 1 + std::sqrt(2.0f), 1e-4f);
    EXPECT_EQ(box->ClosestPointOnBounds(b.center), b.center);  // inside: the point itself

    auto* s = Make("Ball");
    s->transform()->SetLocalScale({1, 3, 2});
    auto* sphere = s->AddComponent<SphereCollider>();
    sphere->SetRadius(0.5f);
    // A sphere stays round under uneven scale: 0.5 times the largest factor, 3, gives 1.5 even
    // along x, where the scale is 1.
    EXPECT_NEAR(sphere->Bounds().extents.x, 1.5f, 1e-5f);  // the largest axis

    auto* c = Make("Pill");
    auto* cap = c->AddComponent<CapsuleCollider>();
    // Direction 2 lays the capsule along z. The height includes the round ends, so 4 gives an
    // extent of 2 along z, and the other axes show just the radius.
    cap->SetDirection(2);
    cap->SetHeight(4);
    cap->SetRadius(0.5f);
    EXPECT_NEAR(cap->Bounds().extents.z, 2.0f, 1e-5f);
    EXPECT_NEAR(cap->Bounds().extents.x, 0.5f, 1e-5f);
    cap->SetDirection(3);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "CapsuleCollider on 'Pill': direction must be 0, 1 or 2, got 3"));
}

TEST_F(PhysicsTest, MeshColliderUsesTrianglesOrBoundsAndRefusesBadIndices) {
    auto* g = Make("Rock");
    auto* mesh = g->AddComponent<MeshCollider>();
    // The second argument is the full size, not the half size: centre 1 plus half of 2 puts the
    // top at y = 2.
    mesh->SetLocalBounds(Bounds({0, 1, 0}, {2, 2, 2}));
    EXPECT_NEAR(mesh->Bounds().Max().y, 2.0f, 1e-5f);
    // No triangles are set yet, so the bounds serve as the shape. The sphere reaches down to 1.9,
    // just below their top.
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 2.1f, 0}, 0.2f)), (std::vector<std::string>{"Rock"}));
    // Index 2 points past the two vertices, so the mesh is refused and the collider is left
    // without triangles.
    mesh->SetMesh({{0, 0, 0}, {1, 0, 0}}, {0, 1, 2});
    EXPECT_TRUE(log.Contains(LogLevel::Error, "MeshCollider on 'Rock': the mesh has 3 indices for 2 vertices"));
    EXPECT_FALSE(mesh->HasTriangles());

    // A static triangle floor holds a falling body.
    auto* ground = Make("Ground");
    ground->transform()->SetPosition({20, 0, 0});
    // Taken in the order 0, 2, 1, the corners give a normal that points up, towards the ball.
    ground->AddComponent<MeshCollider>()->SetMesh({{-5, 0, -5}, {5, 0, -5}, {0, 0, 5}}, {0, 2, 1});
    auto* ball = Sphere("Ball", {20, 2, 0}, 0.5f, true, false);
    Steps(100);
    EXPECT_NEAR(ball->transform()->Position().y, 0.5f, 0.05f);
}

TEST_F(PhysicsTest, MeshColliderTakesTheRenderMeshOfItsObject) {
    auto mesh = std::make_shared<Mesh>("Tri");
    mesh->vertices = {{-1, 0, -1}, {1, 0, -1}, {0, 0, 1}};
    mesh->indices = {0, 2, 1};
    mesh->MarkChanged();
    auto* g = Make("Plate");
    // The object stays inactive while it is put together, so the collider first becomes active
    // when the filter already holds its mesh.
    g->SetActive(false);
    g->AddComponent<MeshFilter>()->SetMesh(mesh);
    auto* col = g->AddComponent<MeshCollider>();
    g->SetActive(true);
    // SetMesh was never called on the collider, so its triangles can only have come from the
    // filter.
    EXPECT_TRUE(col->HasTriangles());
    EXPECT_NEAR(col->Bounds().extents.x, 1.0f, 1e-5f);
    EXPECT_EQ(Names(Physics::OverlapSphere({0, 0.1f, 0}, 0.2f)), (std::vector<std::string>{"Plate"}));
}
