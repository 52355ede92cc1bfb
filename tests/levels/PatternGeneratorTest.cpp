/*
 * Builds item groups with PatternGenerator and checks their number, places, size, experience and
 * physics, and for arriving groups the moment they appear. The usual path is the same:
 * MakeGenerator gives a generator, the test sets its fields, Generate builds the group at once and
 * Items lists it, so a field set after Generate has no part in that group. Generate() uses the
 * assigned template, while Generate with a pack name looks for the same item in that pack. Many
 * checks rest on an item's index in the list. Random and LevelLink keep state outside the
 * generator, so tests that depend on it set it themselves.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Renderer.h"
#include "engine/spline/Spline.h"
#include "engine/spline/SplinePositioner.h"
#include "levels/LevelFixture.h"
#include "gameplay/LevelLink.h"
#include "levels/generation/Arrival.h"
#include "levels/generation/InfiniteJump.h"
#include "levels/generation/Packs.h"
#include "levels/generation/SelfRotation.h"
#include "levels/items/Shape.h"

using namespace Slurp::Test;
using Engine::Vector3;
using Generation::PatternType;

namespace {
// Measures only the first renderer found, by its bounds, so an item of several parts counts with
// that one part alone.
float Volume(Engine::GameObject* item) {
    Vector3 s = item->GetComponentInChildren<Engine::Renderer>(true)->Bounds().Size();
    return s.x * s.y * s.z;
}
}  // namespace

class PatternGeneratorTest : public LevelTest {};

// The experience of one item is its share rounded to one decimal: 10 / 12 = 0.83 gives 0.8 and 10
// / 55 = 0.18 gives 0.2. The 1 x 5 stroke shows that the divisor need not be the number placed:
// five items stand there, but (1 + 5) * 2 - 4 = 8 shares 10 into 1.25, which is kept as 1.2. The 5
// x 5 pyramid places 25 + 16 + 9 + 4 + 1 = 55 items.
TEST_F(PatternGeneratorTest, ItemCountsAndExperienceSharePerPattern) {
    struct Case {
        PatternType type;
        int rows, columns, count;
        bool random;
        int placed;
        float xpEach;
    };
    // xpTotal 10 each: the stroke shares over (r + c) * 2 - 4 cells, the pyramid over its total.
    const Case cases[] = {
        {PatternType::Rectangle, 3, 4, 0, false, 12, 0.8f},      {PatternType::Rectangle, 5, 5, 7, true, 7, 1.4f},
        {PatternType::RectangleStroke, 1, 5, 0, false, 5, 1.2f}, {PatternType::RectangleStroke, 5, 5, 0, false, 16, 0.6f},
        {PatternType::Circle, 5, 5, 4, false, 4, 2.5f},          {PatternType::Column, 5, 5, 3, false, 3, 3.3f},
        {PatternType::Pyramid, 5, 5, 0, false, 55, 0.2f},        {PatternType::Spiral, 5, 5, 9, false, 9, 1.1f},
        {PatternType::Circle, 5, 5, 0, false, 0, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << static_cast<int>(c.type) << " " << c.rows << "x" << c.columns);
        auto* g = MakeGenerator(c.type);
        g->xpTotal = 10;
        g->rows = c.rows;
        g->columns = c.columns;
        g->randomSpawn = c.random;
        g->width = g->length = 4;
        // The patterns do not read their count from one field: circles and columns take
        // elementCount, splines take amount. Filling both lets one table column serve whichever
        // pattern the case names.
        g->amount = g->elementCount = c.count;
        g->level = 3;
        g->Generate("Test");
        auto items = Items(g);
        ASSERT_EQ(static_cast<int>(items.size()), c.placed);
        // The circle with no elements must build an empty group without failing; this loop then
        // has nothing to visit, and the 0.0 in that case is not compared.
        for (auto* item : items) {
            EXPECT_EQ(item->Name(), "Maki");
            auto* edible = item->GetComponent<Gameplay::Edible>();
            ASSERT_NE(edible, nullptr);
            EXPECT_EQ(edible->Level(), 3);
            EXPECT_FLOAT_EQ(edible->Xp(), c.xpEach);
        }
    }
}

// An authored count far beyond any level (3000 x 3000) is cut down with one error line instead
// of building millions of objects until memory runs out.
TEST_F(PatternGeneratorTest, ACountBeyondTheLimitIsCutDownWithOneLine) {
    auto* g = MakeGenerator(PatternType::Rectangle);
    g->rows = g->columns = 3000;
    g->width = g->length = 4;
    g->Generate("Test");
    // Equality, not just an upper bound: the group is filled up to the limit, so an oversized
    // count still gives a playable group instead of none.
    EXPECT_EQ(static_cast<int>(Items(g).size()), Generation::PatternGenerator::MaxItems);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "rows 3000 is more than 2000")) << log.Dump();
}

TEST_F(PatternGeneratorTest, GridAndCirclePositionsFollowTheLayout) {
    auto* grid = MakeGenerator(PatternType::Rectangle);
    grid->rows = 3;
    grid->columns = 4;
    grid->baseOffset = 0.5f;
    grid->Generate();
    auto items = Items(grid);
    ASSERT_EQ(items.size(), 12u);
    EXPECT_NEAR(items[0]->transform()->LocalPosition().x, -0.75f, 1e-5f);
    EXPECT_NEAR(items[0]->transform()->LocalPosition().z, -0.5f, 1e-5f);
    EXPECT_NEAR(items[11]->transform()->LocalPosition().x, 0.75f, 1e-5f);
    EXPECT_NEAR(items[11]->transform()->LocalPosition().z, 0.5f, 1e-5f);

    auto* circle = MakeGenerator(PatternType::Circle);
    circle->transform()->SetPosition(Vector3(10, 1, 0));
    circle->elementCount = 4;
    circle->radius = 5;
    circle->Generate();
    // Four elements stand a quarter turn apart, starting on the +x side and going on to +z: 10 + 5
    // = 15 on x first, then 5 on z. The generator's own position is included, since world
    // positions are compared.
    const Vector3 expected[] = {{15, 1, 0}, {10, 1, 5}, {5, 1, 0}, {10, 1, -5}};
    auto ring = Items(circle);
    ASSERT_EQ(ring.size(), 4u);
    for (int i = 0; i < 4; ++i) {
        Vector3 p = ring[i]->transform()->Position();
        EXPECT_NEAR(glm::distance(p, expected[i]), 0.0f, 1e-4f) << i;
    }
}

// An item is scaled until its volume equals that of a cube with side scale * level * 0.11,
// whatever its own proportions. Level 5 at scale 1 gives a side of 0.55, level 2 at scale 4 gives
// 0.88 and level 7 at 2.5 gives 1.925. The tolerance is a thousandth of the volume, so small and
// large items are held to the same relative error.
TEST_F(PatternGeneratorTest, ScalingGivesTheVolumeOfTheLevelCube) {
    for (auto [level, scale] : {std::pair{5, 1.0f}, std::pair{2, 4.0f}, std::pair{7, 2.5f}}) {
        auto* g = MakeGenerator(PatternType::Rectangle, "Nigiri");
        g->rows = g->columns = 1;
        g->level = level;
        g->SetScale(scale);
        g->Generate();
        float c = scale * level * 0.11f;
        EXPECT_NEAR(Volume(Items(g)[0]), c * c * c, c * c * c * 1e-3f) << level;
    }
}

// Pins the number of random draws per item, not only the position. If a zero range skipped its
// draw, whatever is drawn later from the same seed would shift, and a seeded level would come out
// differently.
TEST_F(PatternGeneratorTest, JitterDrawsTwiceEvenWhenTheRangeIsZero) {
    auto* g = MakeGenerator(PatternType::Rectangle);
    // A single cell lies exactly on the generator, so any offset from zero could come only from
    // the jitter. The y range of 3 must leave no trace in the position.
    g->rows = g->columns = 1;
    g->randomLocalOffset = Vector3(0, 3, 0);
    Engine::Random::InitState(7);
    float first = Engine::Random::Value();
    Engine::Random::InitState(7);
    g->Generate();
    EXPECT_EQ(Items(g)[0]->transform()->LocalPosition(), Vector3(0.0f));
    Engine::Random::Value();  // the second draw
    // After two draws the stream is where a fresh stream is after its first two values.
    Engine::Random::InitState(7);
    Engine::Random::Value();
    Engine::Random::Value();
    float third = Engine::Random::Value();
    Engine::Random::InitState(7);
    g->Generate();
    // From the same seed, no draw would leave the first value next, and one draw the second.
    // Getting the third proves exactly two.
    EXPECT_EQ(Engine::Random::Value(), third);
    (void)first;
}

// A bottle's body is its first renderer, but its neck and cap stand above it: the tower is
// spaced by the whole collider, or each bottle sinks into the one below and the tower topples.
TEST_F(PatternGeneratorTest, ColumnStacksEachItemOnTheOneBelow) {
    auto* g = MakeGenerator(PatternType::Column, "SoyBottle");
    g->itemTemplate = Engine::Resources::Load<Engine::Template>("Items/Sushi/SoyBottle");
    g->transform()->SetPosition(Vector3(2, 0.5f, 3));
    g->elementCount = 4;
    // The turn adds up along the tower: items 0 to 3 stand at 0, 15, 30 and 45 degrees.
    g->rotationOffset = Vector3(0, 15, 0);
    g->level = 3;
    g->SetScale(4);
    g->Generate();
    auto items = Items(g);
    ASSERT_EQ(items.size(), 4u);
    float h = items[0]->GetComponent<Engine::BoxCollider>()->Bounds().Size().y;
    // Makes sure the bottle suits this test: if its body were as tall as its collider, spacing by
    // the wrong one would pass unnoticed.
    EXPECT_GT(h, 1.3f * items[0]->GetComponentInChildren<Engine::Renderer>(true)->Bounds().Size().y);
    for (int k = 0; k + 1 < 4; ++k) {
        Engine::Bounds below = items[k]->GetComponent<Engine::BoxCollider>()->Bounds();
        Engine::Bounds above = items[k + 1]->GetComponent<Engine::BoxCollider>()->Bounds();
        EXPECT_NEAR(above.Min().y, below.Max().y, 1e-3f) << k;
    }
    for (int k = 0; k < 4; ++k) {
        Vector3 p = items[k]->transform()->Position();
        // The first item's origin sits at the generator's height, and each later one is a full
        // collider height further up, so item 3 is at 0.5 + 3 * h.
        EXPECT_NEAR(p.y, 0.5f + h * k, 1e-3f) << k;
        EXPECT_NEAR(p.x, 2.0f, 1e-4f);
        EXPECT_TRUE(items[k]->GetComponent<Gameplay::Edible>()->IsStacked());
        EXPECT_NEAR(items[k]->transform()->LocalEulerAngles().y, 15.0f * k, 1e-2f);
    }
}

// Each layer has one row and one column fewer than the one below and ends when a side runs out.
// Unlike the column, the pyramid puts collider centres, not item origins, on its layer heights.
TEST_F(PatternGeneratorTest, PyramidLayersRestOnTheTallestItemBelow) {
    auto* g = MakeGenerator(PatternType::Pyramid, "TeaCup");
    g->rows = 3;
    g->columns = 2;
    g->level = 2;
    g->SetScale(3);
    g->Generate();
    auto items = Items(g);
    ASSERT_EQ(items.size(), 8u);  // 3 x 2 + 2 x 1
    auto* box = items[0]->GetComponent<Engine::BoxCollider>();
    // The collider's size and centre are in the item's local units and must be multiplied by its
    // scale before they can be compared with world heights.
    float s = items[0]->transform()->LocalScale().y;
    float m = box->Size().y * s;
    // The collider centre of a layer-j item sits at j * m above the generator.
    Vector3 centre0 = items[0]->transform()->Position() + box->Center() * s;
    // Index 6 is the first item of the second layer, after the 3 x 2 = 6 items of the lowest one.
    Vector3 centre6 = items[6]->transform()->Position() + box->Center() * s;
    EXPECT_NEAR(centre0.y, 0.0f, 1e-4f);
    EXPECT_NEAR(centre6.y, m, 1e-4f);
    EXPECT_FLOAT_EQ(items[0]->GetComponent<Engine::Rigidbody>()->Drag(), 20.0f);
}

TEST_F(PatternGeneratorTest, SplineItemsStartAtTheSplineAndTrainsFollowIt) {
    auto* g = MakeGenerator(PatternType::Spline);
    auto* spline = g->gameObject()->AddComponent<Engine::Spline>();
    spline->SetPoints({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}}, false);
    g->spline = spline;
    g->amount = 1;
    g->baseOffset = 0;
    g->Generate();
    ASSERT_EQ(Items(g).size(), 1u);
    EXPECT_NEAR(glm::distance(Items(g)[0]->transform()->Position(), spline->EvaluatePosition(0)), 0.0f, 1e-4f);

    // With three items the group becomes a train: the first car drives along the spline and the
    // others keep a distance behind it. The car at index 2 trails by 2 * 0.5 = 1.0.
    g->amount = 3;
    g->baseOffset = 0.5f;
    g->Generate();
    auto cars = Items(g);
    ASSERT_EQ(cars.size(), 3u);
    EXPECT_NE(cars[0]->GetComponent<Engine::SplineFollower>(), nullptr);
    auto* second = cars[2]->GetComponent<Engine::SplinePositioner>();
    ASSERT_NE(second, nullptr);
    EXPECT_FLOAT_EQ(second->followTargetDistance, 1.0f);
    EXPECT_EQ(g->TrainFollower(), cars[0]->GetComponent<Engine::SplineFollower>());

    // Without a spline the old group is still removed, unlike a missing template, which leaves it
    // standing.
    g->spline = nullptr;
    g->Generate();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Spline Computer is not set."));
    EXPECT_TRUE(Items(g).empty());
}

TEST_F(PatternGeneratorTest, RegeneratingReplacesTheGroup) {
    auto* g = MakeGenerator(PatternType::Rectangle);
    g->rows = 2;
    g->columns = 2;
    g->Generate("Test");
    g->Generate("Sushi");
    auto items = Items(g);
    // Four items, not eight: the first group must be gone by the time Generate returns.
    ASSERT_EQ(items.size(), 4u);
    // Sushi maki has three parts; the test one has only its body (both sit on a contact patch).
    int parts = 0;
    for (Engine::Transform* t : items[0]->transform()->Children()) parts += t->gameObject()->GetComponent<Generation::Shape>() ? 1 : 0;
    EXPECT_EQ(parts, 3);
}

TEST_F(PatternGeneratorTest, MissingTemplatesAreReportedAndKeepTheGroup) {
    auto* g = MakeGenerator(PatternType::Rectangle);
    g->rows = g->columns = 1;
    g->Generate();
    g->itemTemplate = Engine::Resources::Load<Engine::Template>("Items/Test/Maki");
    // A pack without the item: nothing is removed, and the reference is dropped.
    g->Generate("NoSuchPack");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Prefab is not loaded!"));
    EXPECT_TRUE(log.Contains("Items/NoSuchPack/Maki"));
    EXPECT_EQ(Items(g).size(), 1u);
    // The Test pack does hold this item, but the failed call before cleared the template that
    // tells Generate which item to look for, so even a valid pack name cannot help until one is
    // assigned again.
    g->Generate("Test");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Prefab is not assigned!"));
    EXPECT_EQ(Items(g).size(), 1u);
}

TEST_F(PatternGeneratorTest, CircleItemsHopAndKnowTheirGroupSpins) {
    auto* g = MakeGenerator(PatternType::Circle);
    // The rotation is in place before Generate, and Moving is checked before a single frame has
    // run, so the items must learn of the spin while they are built.
    g->gameObject()->AddComponent<Generation::SelfRotation>()->Speed = 90;
    g->elementCount = 3;
    g->jump = true;
    g->Generate();
    for (auto* item : Items(g)) {
        EXPECT_TRUE(item->GetComponent<Gameplay::Edible>()->Moving());
        EXPECT_NE(item->GetComponent<Generation::InfiniteJump>(), nullptr);
    }
    Step(30, 1.0f / 60.0f);
    // Thirty frames are half a second, and 90 degrees a second gives 45. One frame turns 1.5
    // degrees, more than the tolerance, so a skipped or doubled frame would fail.
    EXPECT_NEAR(g->transform()->LocalEulerAngles().y, 45.0f, 1.0f);
    auto* rb = Items(g)[0]->GetComponent<Engine::Rigidbody>();
    EXPECT_EQ(rb->Constraints() & 112, 112);  // all three rotation axes frozen
}

// Lower levels are built first, and the two generators of level 1 keep their order in the scene. A
// sort that is not stable could swap them.
TEST_F(PatternGeneratorTest, BuildOrderIsStableByLevel) {
    auto* root = Make("Level");
    std::vector<Generation::PatternGenerator*> made;
    for (int level : {3, 1, 2, 1}) {
        auto* g = Make("G", root->transform())->AddComponent<Generation::PatternGenerator>();
        g->level = level;
        made.push_back(g);
    }
    auto order = Generation::Packs::GeneratorsInBuildOrder(root);
    ASSERT_EQ(order.size(), 4u);
    EXPECT_EQ(order[0], made[1]);
    EXPECT_EQ(order[1], made[3]);
    EXPECT_EQ(order[2], made[2]);
    EXPECT_EQ(order[3], made[0]);
}

// A group served during play: its items are out of the level until the slime has steered for
// `afterSeconds` (waiting before the start does not count), then drop in one after another
// over `spreadSeconds`, from above their places, in a scattered order.
TEST_F(PatternGeneratorTest, AnArrivingGroupIsServedADishAtATimeDuringPlay) {
    auto* g = MakeGenerator(PatternType::Rectangle);
    g->rows = 2;
    g->columns = 3;
    auto* arrival = g->gameObject()->AddComponent<Generation::Arrival>();
    arrival->afterSeconds = 1.0f;
    arrival->spreadSeconds = 1.0f;
    g->Generate("Test");
    std::vector<Vector3> places;
    // The places are noted while the dishes are still hidden, before any of them has been lifted
    // to drop.
    for (Engine::GameObject* item : Items(g)) places.push_back(item->transform()->Position());
    auto shown = [&] {
        int n = 0;
        for (Engine::GameObject* item : Items(g)) n += item->activeSelf();
        return n;
    };
    Gameplay::LevelLink::ResetLocal();
    Step(120);  // not started: nothing comes
    EXPECT_EQ(shown(), 0);
    Gameplay::LevelLink::SetGameStarted(true);
    Step(54);  // 0.9 s of play
    EXPECT_EQ(shown(), 0);
    // Six dishes over one second come roughly 0.2 s apart, so at 1.1 s the second is not yet due.
    Step(12);  // 1.1 s: the first dish
    EXPECT_EQ(shown(), 1);
    std::vector<int> order;
    // The 66 frames already played plus 70 make about 2.27 s, a little past the end of the spread
    // at 2 s. Each index is noted when its dish is first seen, which gives the order of serving;
    // the dish already out is noted in the first round.
    for (int f = 0; f < 70 && shown() < 6; ++f) {
        Step(1);
        for (size_t i = 0; i < Items(g).size(); ++i)
            if (Items(g)[i]->activeSelf() && std::find(order.begin(), order.end(), static_cast<int>(i)) == order.end())
                order.push_back(static_cast<int>(i));
    }
    EXPECT_EQ(shown(), 6) << "all served by the end of the spread";
    EXPECT_TRUE(arrival->Arrived());
    bool neighbours = true;  // served in the grid's order, one cell after another
    for (size_t i = 1; i < order.size(); ++i) neighbours &= std::abs(order[i] - order[i - 1]) == 1;
    // One jump of more than a cell between successive dishes is enough to count as scattered.
    EXPECT_FALSE(neighbours);
    for (size_t i = 0; i < places.size(); ++i)
        EXPECT_LT(Items(g)[i]->transform()->Position().y, places[i].y + arrival->dropHeight + 1e-3f);
    // The started flag is static and would carry over into later tests. Only EXPECT checks stand
    // above, so this line is reached even when one of them fails.
    Gameplay::LevelLink::ResetLocal();
}
