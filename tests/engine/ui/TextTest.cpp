// Rich-text parsing, the bundled fonts and label layout.
#include <fstream>
#include <iterator>

#include "UiTest.h"
#include "engine/ui/Font.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichText.h"
#include "engine/ui/internal/UiAtlas.h"

using namespace Engine;
using Slurp::Test::UiTest;

namespace {
struct RichCase {
    const char* text;
    const char* plain;  // what is shown
    int colouredIndex;  // a character whose colour we check (-1: none)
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
    ::testing::Values(RichCase{"<color=#FF000080>BONUS</color> LEVEL", "BONUS LEVEL", 0, {1, 0, 0, 128 / 255.0f}},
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
    // Cherry Bomb has CFF outlines, Quicksand TrueType ones; FreeType reads both.
    for (const char* path : {Label::TitleFont, Label::DefaultFont}) {
        auto font = Font::Load(path);
        ASSERT_TRUE(font) << path;
        EXPECT_TRUE(font->HasGlyph('A'));
        const Glyph* g = font->GetGlyph('A', 48, 0, Ui().Atlas());
        ASSERT_NE(g, nullptr);
        EXPECT_EQ(g->size, static_cast<float>(Font::SizeBucket(48)));
        EXPECT_GT(g->w, 10);
        EXPECT_GT(g->h, 20);
        const Glyph* outlined = font->GetGlyph('A', 48, 3, Ui().Atlas());
        EXPECT_NEAR(outlined->w, g->w + 6, 1);  // a stroke of 3 px on each side
        EXPECT_NEAR(outlined->left, g->left - 3, 1);
        // Some coverage was written.
        int covered = 0;
        ASSERT_EQ(Ui().Atlas().GetTexture()->Format(), TextureFormat::Alpha8) << "one coverage byte a pixel";
        const auto& px = Ui().Atlas().GetTexture()->Pixels();
        int W = Ui().Atlas().GetTexture()->Width();
        for (int y = 0; y < g->h; ++y)
            for (int x = 0; x < g->w; ++x) covered += px[(g->y + y) * W + g->x + x] > 128;
        EXPECT_GT(covered, 50) << path;
    }
}

TEST_F(UiTest, GlyphsAreRasterisedOncePerSizeBucketAndOutline) {
    auto font = Font::Load(Label::TitleFont);
    ASSERT_TRUE(font);
    // A pop-up growing from 30 to 90 px with an outline that scales along: every frame a new
    // pixel size, but only the buckets on the way are rasterised.
    std::vector<int> buckets;
    for (int frame = 0; frame <= 600; ++frame) {
        float px = 30.0f + 60.0f * frame / 600.0f;
        for (uint32_t cp : {'G', 'O', '!'}) {
            const Glyph* plain = font->GetGlyph(cp, px, 0, Ui().Atlas());
            const Glyph* outlined = font->GetGlyph(cp, px, px * 0.08f, Ui().Atlas());
            ASSERT_TRUE(plain && outlined);
            EXPECT_GE(plain->size, px);  // drawn scaled down, never blown up
            EXPECT_LE(plain->size, px * 1.08f + 1);
        }
        if (buckets.empty() || buckets.back() != Font::SizeBucket(px)) buckets.push_back(Font::SizeBucket(px));
    }
    EXPECT_LE(buckets.size(), 20u);
    EXPECT_GE(font->RasterisedCount(), buckets.size() * 3 * 2);
    EXPECT_LE(font->RasterisedCount(), buckets.size() * 3 * 3);  // an outline may round two ways in one bucket
}

// A pop-up (outlined, with a shadow) that grows from nothing to its resting size and shrinks
// away again: every frame it is drawn at a new scale, yet its glyphs are the ones it has at
// rest. Near a scale of 0 the label is a pixel tall; neither its raster size nor its outline
// may run off from there (a 1-pixel outline floor once became an outline as wide as the text).
TEST_F(UiTest, APopUpScalingThroughEverySizeReusesItsRestingGlyphs) {
    MakeCanvas();
    auto* rt = Rect("PopUp", nullptr, {700, 200});
    auto* label = rt->gameObject()->AddComponent<Label>();
    label->font = Label::TitleFont;
    label->SetFontSize(120);
    label->SetOutline(Color::Black(), 7);
    label->SetShadow({0, 0, 0, 0.5f}, {0, -6});
    label->SetText("LEVEL UP!");
    Step();
    auto font = Ui().GetFont(Label::TitleFont);
    ASSERT_TRUE(font);
    const uint64_t atRest = font->RasterisedCount();
    const uint32_t resets = Ui().Atlas().ResetCount();
    for (int frame = 0; frame <= 120; ++frame) {
        float t = frame / 60.0f;
        float s = t <= 1.0f ? t : 2.0f - t;  // 0 -> 1 -> 0
        rt->transform()->SetLocalScale(Vector3(std::max(s, 0.002f)));
        Step();
    }
    EXPECT_EQ(font->RasterisedCount(), atRest);
    EXPECT_EQ(Ui().Atlas().ResetCount(), resets);
}

// Cut, tiny and garbage font files load as null (or, if FreeType takes them, draw blank
// glyphs) and never crash.
TEST(FontFiles, BadFontsAreRefusedWithoutCrashing) {
    std::vector<uint8_t> good;
    {
        std::string root = SLURP_SOURCE_DIR "/assets";
        std::ifstream in(root + "/" + Label::DefaultFont, std::ios::binary);
        good.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        ASSERT_GT(good.size(), 10000u);
    }
    struct Case {
        const char* what;
        std::vector<uint8_t> bytes;
    };
    std::vector<Case> cases;
    cases.push_back({"empty", {}});
    cases.push_back({"12 bytes of header", std::vector<uint8_t>(good.begin(), good.begin() + 12)});
    cases.push_back({"table directory only", std::vector<uint8_t>(good.begin(), good.begin() + 200)});
    for (size_t cut : {good.size() / 8, good.size() / 3, good.size() / 2, good.size() - 100})
        cases.push_back({"truncated", std::vector<uint8_t>(good.begin(), good.begin() + static_cast<long>(cut))});
    std::vector<uint8_t> garbage(5000);
    uint32_t state = 12345;
    for (auto& b : garbage) b = static_cast<uint8_t>((state = state * 1664525u + 1013904223u) >> 24);
    cases.push_back({"garbage", garbage});
    std::vector<uint8_t> garbageTail(good.begin(), good.begin() + 400);
    garbageTail.insert(garbageTail.end(), garbage.begin(), garbage.end());
    cases.push_back({"header then garbage", garbageTail});
    std::vector<uint8_t> scrambled = good;
    for (size_t i = scrambled.size() / 2; i < scrambled.size(); i += 7) scrambled[i] ^= 0x5A;
    cases.push_back({"second half scrambled", scrambled});

    UiAtlas atlas;
    for (auto& c : cases) {
        std::string why;
        auto font = Font::FromBytes(c.bytes, c.what, why);
        if (!font) {
            EXPECT_FALSE(why.empty()) << c.what;
            continue;
        }
        for (uint32_t cp = 32; cp < 127; ++cp) {
            font->Advance(cp, 40);
            font->GetGlyph(cp, 40, 0, atlas);
            font->GetGlyph(cp, 40, 3, atlas);
        }
        EXPECT_GT(font->LineHeight(40), 0) << c.what;
    }
}

TEST_F(UiTest, AFileThatIsNoFontLogsOneLineAndFallsBack) {
    MakeCanvas();
    auto* label = Rect("Label", nullptr, {400, 100})->gameObject()->AddComponent<Label>();
    label->SetFont("Fonts/Quicksand-LICENSE.txt");
    label->SetText("Still shown");
    Step();
    Step();
    EXPECT_EQ(log.Count(LogLevel::Error), 1u);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Fonts/Quicksand-LICENSE.txt"));
    EXPECT_FALSE(label->WorldMesh().vertices.empty());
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
