// Utilities: list operations, colours, numbers, transforms, optional values, string comparer.
#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreTest.h"
#include "core/extensions/AdvancedStringComparer.h"
#include "core/extensions/ColorExtensions.h"
#include "core/extensions/FloatExtensions.h"
#include "core/extensions/ListExtensions.h"
#include "core/extensions/Numbers.h"
#include "core/extensions/Optional.h"
#include "core/extensions/TransformExtensions.h"
#include "core/extensions/Vector3Extensions.h"
#include "engine/core/Random.h"

using namespace Scripts::Extensions;
using Scripts::Core::FormatException;
using Scripts::Core::InvalidOperationException;
using Slurp::Test::CoreTest;

using ListTest = CoreTest;

// Checks small helpers against hand-worked results: list operations, colours, numbers, transforms,
// optional values and the text comparer. Random helpers are tested in two ways: reseeding the
// generator shows how many values were drawn, and counting outcomes over many draws shows the
// distribution. The list, transform and comparer suites run on the core fixture, while the others
// have none and use no scene objects.
TEST_F(ListTest, ShuffleOfTwoDrawsOnceAndBothOrdersOccur) {
    Engine::Random::InitState(7);
    std::vector<int> v{1, 2};
    ListExtensions::Shuffle(v);
    float afterShuffle = Engine::Random::Value();
    // Replays the same sequence with one Range draw in place of the shuffle; the next values agree
    // only if Shuffle advanced the generator by the same amount.
    Engine::Random::InitState(7);
    (void)Engine::Random::Range(0, 2);
    EXPECT_EQ(afterShuffle, Engine::Random::Value());

    // A fair shuffle swaps about 500 times in 1000, with a standard deviation near 16, so the
    // limits leave over six deviations on each side. The seed set above also makes the count
    // repeatable.
    int swapped = 0;
    for (int i = 0; i < 1000; ++i) {
        std::vector<int> w{1, 2};
        ListExtensions::Shuffle(w);
        swapped += w[0] == 2;
    }
    EXPECT_GT(swapped, 400);
    EXPECT_LT(swapped, 600);
}

TEST_F(ListTest, ShuffleOfOneOrNoneDrawsNothingAndKeepsElements) {
    Engine::Random::InitState(3);
    std::vector<int> one{5}, none;
    ListExtensions::Shuffle(one);
    ListExtensions::Shuffle(none);
    float next = Engine::Random::Value();
    // Here no draw stands between reseeding and Value, so shuffling one element or none must leave
    // the generator untouched.
    Engine::Random::InitState(3);
    EXPECT_EQ(next, Engine::Random::Value());
    EXPECT_EQ(one, std::vector<int>{5});

    std::vector<int> many{1, 2, 3, 4, 5, 6, 7, 8};
    ListExtensions::Shuffle(many);
    // The shuffled order is random, so sorting removes it and leaves the question whether each
    // element is still there exactly once.
    std::sort(many.begin(), many.end());
    EXPECT_EQ(many, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));
}

TEST_F(ListTest, ExtremeByReturnsTheLastOfEqualKeys) {
    struct Item {
        int key;
        int id;
    };
    // Key 5 occurs with ids 2 and 3; the ids show which of the equal items was chosen.
    std::vector<Item> maxItems{{3, 1}, {5, 2}, {5, 3}};
    std::vector<Item> minItems{{2, 1}, {1, 2}, {1, 3}};
    EXPECT_EQ(ListExtensions::MaxBy(maxItems, [](const Item& i) { return i.key; }).id, 3);
    EXPECT_EQ(ListExtensions::MinBy(minItems, [](const Item& i) { return i.key; }).id, 3);
    std::vector<Item> empty;
    // An empty list has no extreme, and unlike Pop and GetRandom this throws instead of giving a
    // default.
    EXPECT_THROW(ListExtensions::MaxBy(empty, [](const Item& i) { return i.key; }), InvalidOperationException);
}

TEST_F(ListTest, EmptyAndOutOfRangeGiveDefault) {
    std::vector<Engine::GameObject*> refs;
    EXPECT_EQ(ListExtensions::Pop(refs), nullptr);
    EXPECT_EQ(ListExtensions::GetRandom(refs), nullptr);
    EXPECT_EQ(ListExtensions::PopAt(refs, 3), nullptr);
    EXPECT_TRUE(refs.empty());

    std::vector<int> v{10, 20, 30};
    EXPECT_EQ(ListExtensions::SafeGet(v, 3), 0);
    EXPECT_EQ(ListExtensions::SafeGet(v, -1), 0);
    EXPECT_EQ(ListExtensions::SafeGet(v, 2), 30);
    // On a filled list a bad index throws, while the empty list above answers the same index 3
    // with a default.
    EXPECT_THROW(ListExtensions::PopAt(v, 3), std::out_of_range);
    // Taking index 1 from {10, 20, 30} leaves {10, 30}; Pop then gives 30 and the first RemoveLast
    // takes 10. The second one meets an empty list and must do nothing.
    EXPECT_EQ(ListExtensions::PopAt(v, 1), 20);
    EXPECT_EQ(ListExtensions::Pop(v), 30);
    ListExtensions::RemoveLast(v);
    ListExtensions::RemoveLast(v);
    EXPECT_TRUE(v.empty());
}

TEST_F(ListTest, AddUniqueUsesElementEquality) {
    std::vector<std::string> v{"a"};
    ListExtensions::AddUnique(v, std::string("a"));
    ListExtensions::AddUnique(v, std::string("b"));
    EXPECT_EQ(v, (std::vector<std::string>{"a", "b"}));
}

TEST(ColorTest, FromHexForms) {
    struct Case {
        const char* text;
        float r, g, b;
    };
    // Each pair of digits is one channel divided by 255, so 80 gives 128 / 255, and alpha is
    // filled in as 1. A # is dropped wherever it stands, so "#ff#8000" reads as ff8000.
    const Case cases[] = {{"FF8000", 1, 128 / 255.f, 0},
                          {"#FF8000", 1, 128 / 255.f, 0},
                          {"#ff#8000", 1, 128 / 255.f, 0},
                          {"000001", 0, 0, 1 / 255.f}};
    for (const Case& c : cases) {
        Engine::Color col = ColorExtensions::FromHex(c.text);
        EXPECT_EQ(col, Engine::Color(c.r, c.g, c.b, 1)) << c.text;
    }
    // The first two have no digits at all and the last has too many. "GG0000" and "FF 800" have
    // the right length of six, so they must fail on their characters.
    for (const char* bad : {"", "#", "GG0000", "FF 800", "123456789"})
        EXPECT_THROW(ColorExtensions::FromHex(bad), FormatException) << bad;
}

TEST(ColorTest, ChannelsAndArithmetic) {
    Engine::Color c{0.2f, 0.4f, 0.6f, 0.5f};
    for (int i = 0; i < 4; ++i) EXPECT_EQ(ColorExtensions::GetColorByIndex(c, i), c[i]);
    // Written out because the message is checked as well; FAIL covers the case that nothing is
    // thrown.
    try {
        ColorExtensions::GetColorByIndex(c, 4);
        FAIL();
    } catch (const std::out_of_range& e) {
        EXPECT_STREQ(e.what(), "Invalid color component index!");
    }
    // Blue becomes 0.6 * 2 = 1.2, and alpha is not scaled.
    EXPECT_EQ(ColorExtensions::AdjustBrightness(c, 2), Engine::Color(0.4f, 0.8f, 1.2f, 0.5f));      // no clamp
    // The weight 2 is held to 1; without that, red would be 0.2 + 0.8 * 2 = 1.8.
    EXPECT_EQ(ColorExtensions::Blend(c, Engine::Color(1, 1, 1, 1), 2), Engine::Color(1, 1, 1, 1));  // clamped
    EXPECT_EQ(ColorExtensions::Invert(c).a, 0.5f);
    // The plain average, (0.2 + 0.4 + 0.6) / 3 = 0.4, with no weighting of the channels by
    // perceived brightness.
    EXPECT_FLOAT_EQ(ColorExtensions::ToGrayscale(c).g, 0.4f);
    EXPECT_EQ(ColorExtensions::FromInt(0x123456), Engine::Color(0x12 / 255.f, 0x34 / 255.f, 0x56 / 255.f, 1));
}

TEST(NumbersTest, BiasedRandomStaysInRangeAndLeansByExponent) {
    Engine::Random::InitState(11);
    int low = 0, high = 0;
    for (int i = 0; i < 2000; ++i) {
        int a = Numbers::Random(1, 6, 3.0f);
        int b = Numbers::Random(1, 6, 1 / 3.0f);
        ASSERT_GE(a, 1);
        ASSERT_LE(a, 6);
        ASSERT_GE(b, 1);
        ASSERT_LE(b, 6);
        low += a == 1;
        high += b == 6;
    }
    EXPECT_GT(low, 800);  // r^3 < 1/6 for r < 0.55
    // By the same mapping, the cube root of r exceeds 5/6 for r above 0.579, about 843 times in
    // 2000. The margin over 800 is slim, so a new seed or draw order may need a new limit; without
    // bias it would be about 333.
    EXPECT_GT(high, 800);
}

TEST(FloatTest, MapIsUnclamped) {
    // 15 lies 1.5 times the input range above its start, so the result passes the output end at
    // 100.
    EXPECT_FLOAT_EQ(FloatExtensions::Map(15, 0, 10, 0, 100), 150);
    EXPECT_EQ(Vector3Extensions::Set({1, 2, 3}, std::nullopt, 5.0f), Engine::Vector3(1, 5, 3));
}

using TransformExtTest = CoreTest;

TEST_F(TransformExtTest, DestroyImmediateAllChildrenEmptiesAtOnce) {
    auto* parent = Make("P");
    // With several children, a loop that counts upwards while removing would skip every other one
    // and leave some behind.
    for (int i = 0; i < 4; ++i) Make("c" + std::to_string(i), parent->transform());
    TransformExtensions::DestroyImmediateAllChildren(parent->transform());
    EXPECT_EQ(parent->transform()->ChildCount(), 0);
}

TEST_F(TransformExtTest, DestroyAllChildrenWaitsForFrameEnd) {
    auto* parent = Make("P");
    for (int i = 0; i < 3; ++i) Make("c", parent->transform());
    TransformExtensions::DestroyAllChildren(parent->transform());
    // Code that counts the children straight after the call still sees the old ones.
    EXPECT_EQ(parent->transform()->ChildCount(), 3);
    Step();
    EXPECT_EQ(parent->transform()->ChildCount(), 0);
}

TEST_F(TransformExtTest, SetGlobalScaleUndoesParentScale) {
    auto* parent = Make("P");
    parent->transform()->SetLocalScale({2, 4, 0.5f});
    auto* child = Make("C", parent->transform());
    child->transform()->SetLocalScale({9, 9, 9});
    // Under a parent scaled {2, 4, 0.5}, a world scale of 1 needs the local scale {0.5, 0.25, 2};
    // the old 9s must be replaced and not multiplied in.
    TransformExtensions::SetGlobalScale(child->transform(), {1, 1, 1});
    Engine::Vector3 s = child->transform()->LossyScale();
    EXPECT_FLOAT_EQ(s.x, 1);
    EXPECT_FLOAT_EQ(s.y, 1);
    EXPECT_FLOAT_EQ(s.z, 1);
    // Moves the parent off the origin to show that Reset sets the world position: zeroing the
    // local one would leave the child at (3, 3, 3).
    parent->transform()->SetPosition({3, 3, 3});
    TransformExtensions::Reset(child->transform());
    EXPECT_EQ(child->transform()->Position(), Engine::Vector3(0, 0, 0));
}

TEST(OptionalTest, DefaultIsOffAndWritingSwitchesOn) {
    Optional<int> o;
    EXPECT_FALSE(o.Enabled());
    o.SetValue(4);
    EXPECT_TRUE(o.Enabled());
    EXPECT_EQ(Optional<int>(7).Value(), 7);
}

using ComparerTest = CoreTest;

TEST_F(ComparerTest, SimilarityCases) {
    struct Case {
        const char* a;
        const char* b;
        double expected;
    };
    // The expected scores fit twice the matched words over the words of both texts: four pairs out
    // of 5 + 5 give 80, and "cat cat" against "cat" gives 2 / 3, since a word is matched once.
    // Order and case do not count, and a near miss does: "mothir" is one letter in six away from
    // "mother", or 0.83, above 0.7.
    const Case cases[] = {
        {"My mother loves this cat", "My mothir loves small cat", 80},
        {"Lovly cat in the spice", "In the space lovely cat", 100},
        {"cat cat", "cat", 200.0 / 3},
        {"Hello, world. How are you?", "Hello, world. How are you?", 100},
        {"cat dog", "cot dig", 0},  // short words one letter apart: s = 2/3, not above 0.7
    };
    auto* comparer = Make("Comparer")->AddComponent<Runtime::Scripts::AdvancedStringComparer>();
    for (const Case& c : cases) EXPECT_NEAR(comparer->CalculateSimilarity(c.a, c.b), c.expected, 1e-9) << c.a;
    // Two empty texts have no words to divide by, so the result is NaN, which compares false with
    // any limit a caller sets.
    EXPECT_TRUE(std::isnan(comparer->CalculateSimilarity("", "")));
}

TEST_F(ComparerTest, LogsTheTwoSamplesAtCreation) {
    Make("Comparer")->AddComponent<Runtime::Scripts::AdvancedStringComparer>();
    // Asserted, because the next checks index the first two lines; further lines would be allowed.
    ASSERT_GE(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "Similarity: 80%");
    EXPECT_EQ(log.Lines()[1].text, "Similarity: 100%");
}

TEST(LevenshteinTest, Distances) {
    using Runtime::Scripts::AdvancedStringComparer;
    EXPECT_EQ(AdvancedStringComparer::LevenshteinDistance("", "abc"), 3);
    // Three edits: k becomes s, e becomes i, and g is added.
    EXPECT_EQ(AdvancedStringComparer::LevenshteinDistance("kitten", "sitting"), 3);
    // Case counts as an edit here, so the comparer must fold case beforehand: "In" against "in"
    // would otherwise score 0.5 and not match.
    EXPECT_EQ(AdvancedStringComparer::LevenshteinDistance("Cat", "cat"), 1);
}
