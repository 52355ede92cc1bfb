// Rules every authored level keeps, over all twenty levels and both item packs: items start
// clear of each other, of the slime's start and of the walls, and no two groups share ground.
// A freshly built level stands still until something touches it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Texture.h"
#include "engine/spline/Spline.h"
#include "gameplay/edibles/Edible.h"
#include "levels/LevelFixture.h"
#include "levels/generation/InfiniteJump.h"
#include "levels/generation/Packs.h"
#include "levels/generation/SelfRotation.h"
#include "levels/items/Shape.h"

using namespace Slurp::Test;
using Engine::Vector3;

namespace {

// A footprint on the floor: x and z ranges.
struct Rect {
    float x0, x1, z0, z1;
    bool Meets(const Rect& o, float gap) const {
        return x0 < o.x1 + gap && o.x0 < x1 + gap && z0 < o.z1 + gap && o.z0 < z1 + gap;
    }
    void Grow(const Rect& o) {
        x0 = std::min(x0, o.x0), x1 = std::max(x1, o.x1), z0 = std::min(z0, o.z0), z1 = std::max(z1, o.z1);
    }
};

Engine::Bounds ItemBounds(Engine::GameObject* item) {
    Engine::Bounds all;
    bool first = true;
    for (auto* c : item->GetComponentsInChildren<Engine::Collider>(true)) {
        if (c->IsTrigger()) continue;
        if (first) all = c->Bounds();
        else all.Encapsulate(c->Bounds());
        first = false;
    }
    return all;
}

Rect Footprint(const Engine::Bounds& b) { return {b.Min().x, b.Max().x, b.Min().z, b.Max().z}; }

// The ground a group claims: filled patterns the box round all their items; rings, borders and
// trains only the path their items take (another group may sit inside the ring); a spinning
// group the whole disc it sweeps.
std::vector<Rect> Area(Generation::PatternGenerator* g) {
    std::vector<Rect> items;
    float reach = 0.0f, half = 0.0f;
    const Vector3 centre = g->transform()->Position();
    for (Engine::Transform* t : g->transform()->Children()) {
        Engine::Bounds b = ItemBounds(t->gameObject());
        items.push_back(Footprint(b));
        half = std::max({half, b.extents.x, b.extents.z});
        reach = std::max(reach, std::hypot(b.center.x - centre.x, b.center.z - centre.z) + std::hypot(b.extents.x, b.extents.z));
    }
    if (items.empty()) return {};
    using P = Generation::PatternType;
    if (g->GetComponent<Generation::SelfRotation>())
        return {{centre.x - reach, centre.x + reach, centre.z - reach, centre.z + reach}};
    if (g->patternType == P::Spline && g->baseOffset > 0.0f && g->spline) {
        std::vector<Rect> path;
        for (int i = 0; i <= 96; ++i) {
            Vector3 p = g->spline->EvaluatePosition(i / 96.0);
            path.push_back({p.x - half, p.x + half, p.z - half, p.z + half});
        }
        return path;
    }
    const bool ring =
        (g->patternType == P::Circle && !g->randomSpawn) || g->patternType == P::RectangleStroke || g->patternType == P::Spline;
    if (ring) return items;
    Rect all = items[0];
    for (const Rect& r : items) all.Grow(r);
    return {all};
}

}  // namespace

class LevelContentTest : public LevelTest {
protected:
    void SetUp() override { MakeHud(); }
};

TEST_F(LevelContentTest, ItemsStartApartInsideTheWallsAndGroupsDoNotShareGround) {
    constexpr float StartClear = 1.2f;  // the slime (1 unit across at level 1) starts at the origin
    constexpr float Touch = 0.02f;      // stacked and neighbouring items may touch
    for (auto pack : {Generation::PackType::Test, Generation::PackType::Sushi}) {
        for (int n = 1; n <= 20; ++n) {
            SCOPED_TRACE(testing::Message() << Generation::PackName(pack) << " level " << n);
            auto* spawner = MakeSpawner(n, true, pack);
            Engine::Transform* floor = spawner->transform()->GetChild(0)->Find("Floor");
            ASSERT_NE(floor, nullptr);
            const float inner = 1.5f * floor->LossyScale().x;
            // Lay every group out again as it stands before the level settles.
            auto generators = Generation::Packs::GeneratorsInBuildOrder(spawner->gameObject());
            for (auto* g : generators) g->Generate(Generation::PackName(pack));
            std::vector<std::vector<Rect>> areas;
            for (auto* g : generators) {
                areas.push_back(Area(g));
                std::vector<Engine::Bounds> boxes;
                for (Engine::Transform* t : g->transform()->Children()) boxes.push_back(ItemBounds(t->gameObject()));
                for (size_t i = 0; i < boxes.size(); ++i) {
                    const Engine::Bounds& b = boxes[i];
                    EXPECT_TRUE(b.Min().x > -inner && b.Max().x < inner && b.Min().z > -inner && b.Max().z < inner)
                        << g->Name() << " item " << i << " outside the walls";
                    Vector3 nearest = glm::clamp(Vector3(0), b.Min(), b.Max());
                    EXPECT_GT(std::hypot(nearest.x, nearest.z), StartClear) << g->Name() << " item " << i << " on the slime";
                    for (size_t j = i + 1; j < boxes.size(); ++j) {
                        Engine::Bounds a = b, c = boxes[j];
                        a.extents -= Vector3(Touch);
                        c.extents -= Vector3(Touch);
                        EXPECT_FALSE(a.Intersects(c)) << g->Name() << " items " << i << " and " << j << " overlap";
                    }
                }
                for (const Rect& r : areas.back())
                    EXPECT_TRUE(r.x0 > -inner && r.x1 < inner && r.z0 > -inner && r.z1 < inner)
                        << g->Name() << " sweeps past the walls";
            }
            for (size_t a = 0; a < areas.size(); ++a)
                for (size_t b = a + 1; b < areas.size(); ++b) {
                    bool meet = false;
                    for (const Rect& ra : areas[a])
                        for (const Rect& rb : areas[b]) meet |= ra.Meets(rb, 0.0f);
                    EXPECT_FALSE(meet) << generators[a]->Name() << " and " << generators[b]->Name() << " share ground";
                }
            Engine::Object::DestroyImmediate(spawner->gameObject());
        }
    }
}

// Level 19, built as the game builds it, left alone for five seconds: nothing that is not meant
// to move (spinning groups, trains, hopping items) moves.
TEST_F(LevelContentTest, FreshLevelNineteenStandsStill) {
    auto* spawner = MakeSpawner(19, true, Generation::PackType::Sushi);
    std::vector<std::pair<Engine::GameObject*, Vector3>> still;
    for (auto* e : spawner->gameObject()->GetComponentsInChildren<Gameplay::Edible>()) {
        Engine::Transform* group = e->transform()->Parent();
        auto* g = group ? group->gameObject()->GetComponent<Generation::PatternGenerator>() : nullptr;
        bool moving = e->Moving() || e->GetComponent<Generation::InfiniteJump>() ||
                      (g && g->patternType == Generation::PatternType::Spline && g->baseOffset > 0.0f);
        if (!moving) still.emplace_back(e->gameObject(), e->transform()->Position());
    }
    ASSERT_GT(still.size(), 50u);
    Step(300, 1.0f / 60.0f);
    float worst = 0.0f;
    std::string worstName;
    for (auto& [item, at] : still) {
        float moved = glm::length(item->transform()->Position() - at);
        if (moved > worst) worst = moved, worstName = item->transform()->Parent()->gameObject()->Name();
    }
    EXPECT_LT(worst, 0.05f) << "an item of " << worstName << " moved " << worst;
}

// Every place has material: the play floor wears its texture laid on in world metres, so a
// bigger floor shows more repeats, not bigger ones. The lowest quality keeps plain colours.
TEST_F(LevelContentTest, FloorsWearTheirTextureInWorldMetres) {
    const int before = Engine::QualitySettings::GetQualityLevel();
    for (int quality : {2, 0}) {
        Engine::QualitySettings::SetQualityLevel(quality);
        for (int n : {1, 2, 7, 13}) {
            SCOPED_TRACE(testing::Message() << "quality " << quality << " level " << n);
            auto* spawner = MakeSpawner(n, true, Generation::PackType::Sushi);
            Engine::Transform* mesh = spawner->transform()->GetChild(0)->Find("Floor/Mesh");
            ASSERT_NE(mesh, nullptr);
            auto* shape = mesh->GetComponent<Generation::Shape>();
            auto* renderer = mesh->GetComponent<Engine::MeshRenderer>();
            ASSERT_TRUE(shape && renderer && renderer->SharedMaterial());
            EXPECT_FALSE(shape->texture.empty());
            const auto map = renderer->SharedMaterial()->GetTexture("_BaseMap");
            if (quality == 0) {
                EXPECT_EQ(map, nullptr);
                continue;
            }
            ASSERT_NE(map, nullptr);
            EXPECT_TRUE(map->mipmaps);
            EXPECT_EQ(map->wrap, Engine::TextureWrap::Repeat);
            // The UVs of the top face span the floor's width in repeats of `tile` metres.
            const Engine::Mesh* drawn = mesh->GetComponent<Engine::MeshFilter>()->sharedMesh.get();
            float lo = 1e9f, hi = -1e9f;
            for (size_t i = 0; i < drawn->vertices.size(); ++i)
                if (drawn->normals[i].y > 0.9f) lo = std::min(lo, drawn->uvs[i].x), hi = std::max(hi, drawn->uvs[i].x);
            EXPECT_NEAR(hi - lo, mesh->LossyScale().x / shape->tile, 1e-3f);
            Engine::Object::DestroyImmediate(spawner->gameObject());
        }
    }
    Engine::QualitySettings::SetQualityLevel(before);
}
