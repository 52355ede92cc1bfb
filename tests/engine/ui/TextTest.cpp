// Rich-text parsing, the bundled fonts and label layout.
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichText.h"
#include "UiTest.h"

using namespace Engine;
using Slurp::Test::UiTest;

namespace {
struct RichCase {
    const char* text;
    const char* plain;       // what is shown
    int colouredIndex;       // a character whose colour we check (-1: none)
    Color colour;
};

std::string Plain(const std::vector<RichChar>& cs) {
    std::string s;
    for (auto& c : cs) RichText::AppendUtf8(s, c.codepoint);
    return s;
}
}  // namespace

class RichTextCases : public ::testing::TestWithParam<RichCase> {};

TEST_P(RichTextCases, ParsesColourTags) {
    const RichCase& c = GetParam();
    auto chars = RichText::Parse(c.text, Color::White());
    EXPECT_EQ(Plain(chars), c.plain);
    if (c.colouredIndex >= 0) {
        const Color& got = chars.at(c.colouredIndex).color;
        EXPECT_NEAR(got.r, c.colour.r, 1e-3f);
        EXPECT_NEAR(got.g, c.colour.g, 1e-3f);
        EXPECT_NEAR(got.b, c.colour.b, 1e-3f);
        EXPECT_NEAR(got.a, c.colour.a, 1e-3f);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Tags, RichTextCases,
    ::testing::Values(
        RichCase{"<color=#FF000080>BONUS</color> LEVEL", "BONUS LEVEL", 0, {1, 0, 0, 128 / 255.0f}},
        RichCase{"<color=#FF000080>BONUS</color> LEVEL", "BONUS LEVEL", 6, Color::White()},
        RichCase{"a<color=#00FF00>b<color=#0000FF>c</color>d</color>e", "abcde", 3, {0, 1, 0, 1}},
        RichCase{"a<color=#00FF00>b<color=#0000FF>c</color>d</color>e", "abcde", 2, {0, 0, 1, 1}},
        RichCase{"<color=\"#FFFFFF\">q</color>", "q", 0, Color::White()},
        RichCase{"<b>Bold</b> <size=40>big</size>", "Bold big", -1, {}},
        // Malformed markup stays visible instead of swallowing text.
        RichCase{"<color=#GG0000>x</color>", "<color=#GG0000>x</color>", -1, {}},
        RichCase{"a </color> b", "a </color> b", -1, {}}, RichCase{"5 < 6", "5 < 6", -1, {}},
        RichCase{"caf\xC3\xA9 \xE2\x98\x85", "caf\xC3\xA9 \xE2\x98\x85", -1, {}}));

TEST(RichText, ColorizeWritesEightUppercaseHexDigits) {
    EXPECT_EQ(RichText::Colorize("BONUS LEVEL COMPLETE", {1.0f, 0.5f, 0.0f, 1.0f}),
              "<color=#FF7F00FF>BONUS LEVEL COMPLETE</color>");
}

TEST_F(UiTest, BundledFontsLoadAndRasteriseBothOutlineKinds) {
    // Cherry Bomb has CFF outlines, Quicksand TrueType ones; stb_truetype reads both.
    for (const char* path : {Label::TitleFont, Label::DefaultFont}) {
        auto font = Font::Load(path);
        ASSERT_TRUE(font) << path;
        EXPECT_TRUE(font->HasGlyph('A'));
        const Glyph* g = font->GetGlyph('A', 48, 0, Ui().Atlas());
        ASSERT_NE(g, nullptr);
        EXPECT_GT(g->w, 10);
        EXPECT_GT(g->h, 20);
        const Glyph* outlined = font->GetGlyph('A', 48, 3, Ui().Atlas());
        EXPECT_EQ(outlined->w, g->w + 6);
        // Some coverage was written.
        int covered = 0;
        const auto& px = Ui().Atlas().GetTexture()->Pixels();
        int W = Ui().Atlas().GetTexture()->Width();
        for (int y = 0; y < g->h; ++y)
            for (int x = 0; x < g->w; ++x) covered += px[((g->y + y) * W + g->x + x) * 4 + 3] > 128;
        EXPECT_GT(covered, 50) << path;
    }
}

TEST_F(UiTest, MissingFontLogsItsNameAndFallsBack) {
    MakeCanvas();
    auto* label = Rect("Label", nullptr, {400, 100})->gameObject()->AddComponent<Label>();
    label->SetFont("Fonts/NoSuchFont.ttf");
    label->SetText("Still shown");
    Step();
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Fonts/NoSuchFont.ttf"));
    EXPECT_FALSE(label->WorldMesh().vertices.empty());
}

TEST_F(UiTest, LabelWrapsAlignsAndBestFits) {
    MakeCanvas();
    auto* rt = Rect("Label", nullptr, {300, 400});
    auto* label = rt->gameObject()->AddComponent<Label>();
    label->SetFontSize(40);
    label->SetText("Swallow everything smaller than you");
    label->SetAlignment(TextAnchor::UpperLeft);
    Step();
    EXPECT_GE(label->LineCount(), 3);
    UiRect b = label->WorldBounds();
    UiRect r = rt->WorldRect();
    EXPECT_GE(b.x, r.x - 4);
    EXPECT_LE(b.x + b.width, r.x + r.width + 4);
    EXPECT_NEAR(b.y + b.height, r.y + r.height, 20);  // upper edge near the top

    label->SetAlignment(TextAnchor::LowerRight);
    Step();
    EXPECT_NEAR(label->WorldBounds().x + label->WorldBounds().width, r.x + r.width, 8);
    EXPECT_LT(label->WorldBounds().y, r.y + 30);

    // Best fit: a long word in a narrow box without wrapping shrinks to fit the width.
    label->wrap = false;
    label->bestFit = true;
    label->minFontSize = 8;
    label->SetText("SUPERCALIFRAGILISTIC");
    Step();
    EXPECT_LT(label->ResolvedFontSize(), 40);
    EXPECT_LE(label->WorldBounds().width, r.width + 4);
}

TEST_F(UiTest, RichColoursAndOutlineReachTheVertices) {
    MakeCanvas();
    auto* label = Rect("Label", nullptr, {600, 120})->gameObject()->AddComponent<Label>();
    label->SetColor(Color::White());
    label->SetText("<color=#FF0000FF>A</color>B");
    Step();
    const auto& mesh = label->WorldMesh();
    ASSERT_EQ(mesh.vertices.size(), 8u);  // two glyph quads
    EXPECT_EQ(mesh.vertices[0].color, PackColor(Color::Red()));
    EXPECT_EQ(mesh.vertices[4].color, PackColor(Color::White()));

    label->SetOutline(Color::Black(), 4);
    label->SetShadow({0, 0, 0, 0.5f}, {0, -6});
    Step();
    EXPECT_EQ(label->WorldMesh().vertices.size(), 24u);  // shadow, outline, fill
    EXPECT_EQ(label->WorldMesh().vertices[8].color, PackColor(Color::Black()));
}
