// Small pictures draw from their copy in the UI atlas's pictures page, in one draw with the
// atlas's text and shapes whatever file each came from; larger or special pictures keep their
// own texture, and the draw order stays.
#include <cstring>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <tuple>

#include "UiTest.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"
#include "engine/ui/Sprite.h"

namespace Slurp::Test {
namespace {

using namespace Engine;

// A w x h picture whose left half is red and right half is blue, opaque.
std::shared_ptr<Texture> Picture(int w, int h) {
    auto t = std::make_shared<Texture>(w, h);
    auto& px = t->EditPixels();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
            p[0] = x < w / 2 ? 255 : 0;
            p[2] = x < w / 2 ? 0 : 255;
            p[3] = 255;
        }
    return t;
}

// The atlas pixel a draw-list texture coordinate lands on.
const uint8_t* AtlasPixel(const Texture& atlas, Vector2 uv) {
    int x = static_cast<int>(uv.x * atlas.Width()), y = static_cast<int>(uv.y * atlas.Height());
    return &atlas.Pixels()[(static_cast<size_t>(y) * atlas.Width() + x) * 4];
}

TEST_F(UiTest, PicturesTextAndShapesShareOneDrawUntilAPictureNeedsItsOwnTexture) {
    MakeCanvas();
    auto icon = Picture(64, 32);
    auto other = Picture(20, 20);
    auto big = Picture(UiAtlas::MaxPackedSize + 1, 8);
    auto tiled = Picture(16, 16);
    tiled->wrap = TextureWrap::Repeat;
    auto* a = Box("IconA", nullptr, {100, 50}, {-200, 0});
    a->SetSprite(Sprite::FromTexture(icon));
    Box("IconB", nullptr, {100, 50}, {200, 0})->SetSprite(Sprite::FromTexture(other));
    auto* label = Rect("Label", nullptr, {400, 100})->gameObject()->AddComponent<Label>();
    label->SetText("Batched");
    Box("Plain", nullptr, {50, 50}, {0, 300});
    Box("Big", nullptr, {100, 50}, {0, -300})->SetSprite(Sprite::FromTexture(big));
    Box("Tiled", nullptr, {100, 50}, {0, -500})->SetSprite(Sprite::FromTexture(tiled));
    Box("IconC", nullptr, {50, 50}, {0, 500})->SetSprite(Sprite::FromTexture(icon));
    Step();
    Ui().BuildDrawList();
    const UiDrawList& list = Ui().DrawList();
    const Texture* atlas = Ui().Atlas().PicturesTexture();
    ASSERT_NE(atlas, nullptr);
    ASSERT_EQ(list.commands.size(), 4u);
    EXPECT_EQ(list.pictures, atlas);
    EXPECT_EQ(list.commands[0].texture, Ui().Atlas().GetTexture()) << "two pictures from two files, text, a plain box";
    EXPECT_EQ(list.commands[1].texture, big.get());
    EXPECT_EQ(list.commands[2].texture, tiled.get());
    EXPECT_EQ(list.commands[3].texture, Ui().Atlas().GetTexture());

    // IconA's four corners sample the picture's corners in the atlas: red on the left, blue on the right.
    const UiMesh& mesh = a->WorldMesh();
    ASSERT_EQ(mesh.vertices.size(), 4u);
    // Half a texel towards the picture's inside from corner i's atlas coordinate.
    auto inside = [&](size_t i) {
        Vector2 inward((mesh.vertices[i].uv.x < 0.5f ? 0.5f : -0.5f) / atlas->Width(),
                       (mesh.vertices[i].uv.y < 0.5f ? 0.5f : -0.5f) / atlas->Height());
        return list.vertices[list.indices[list.commands[0].firstIndex] + i].uv - Vector2(2, 0) + inward;
    };
    for (size_t i = 0; i < 4; ++i) {
        const uint8_t* p = AtlasPixel(*atlas, inside(i));
        EXPECT_EQ(p[0], mesh.vertices[i].uv.x < 0.5f ? 255 : 0) << "corner " << i;
        EXPECT_EQ(p[2], mesh.vertices[i].uv.x < 0.5f ? 0 : 255) << "corner " << i;
        EXPECT_EQ(p[3], 255) << "corner " << i;
    }

    // Changed pixels are copied again; the copy keeps its place.
    Vector2 before = inside(0);
    std::memset(icon->EditPixels().data(), 0, icon->Pixels().size());
    Ui().BuildDrawList();
    EXPECT_EQ(inside(0), before);
    EXPECT_EQ(AtlasPixel(*atlas, before)[3], 0);
}

// A picture decoded from a file gives its pixels back once the page holds its copy, and decodes
// again when a page built later (or anyone else) needs them; edited, it keeps its own pixels.
TEST(UiAtlasPictures, AFilePicturesPixelsAreReleasedOnceCopiedAndDecodeAgainForANewPage) {
    auto pic = Picture(24, 16);
    const std::vector<uint8_t> original = pic->Pixels();
    const uint32_t version = pic->Version();
    int decodes = 0;
    pic->SetSource([&](std::vector<uint8_t>& out) {
        ++decodes;
        out = original;
        return true;
    });
    Vector4 uv;
    UiAtlas first;
    ASSERT_NE(first.Packed(*pic, uv), nullptr);
    EXPECT_TRUE(pic->PixelsReleased());
    EXPECT_EQ(decodes, 0);
    first.Packed(*pic, uv);
    EXPECT_EQ(decodes, 0) << "an unchanged picture is not copied again";

    UiAtlas rebuilt;
    const Texture* page = rebuilt.Packed(*pic, uv);
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(decodes, 1);
    EXPECT_EQ(AtlasPixel(*page, {uv.x + 0.5f / page->Width(), uv.w + 0.5f / page->Height()})[0], 255);
    EXPECT_EQ(AtlasPixel(*page, {uv.z - 0.5f / page->Width(), uv.w + 0.5f / page->Height()})[2], 255);
    EXPECT_EQ(pic->Pixels(), original);
    EXPECT_EQ(pic->Version(), version) << "decoding again is not a change";

    pic->EditPixels()[3] = 7;
    pic->ReleasePixels();
    EXPECT_FALSE(pic->PixelsReleased()) << "edited pixels have no file to come back from";
    EXPECT_EQ(pic->Pixels()[3], 7);

    auto broken = Picture(8, 8);
    broken->SetSource([](std::vector<uint8_t>&) { return false; });
    broken->ReleasePixels();
    EXPECT_EQ(broken->Pixels(), std::vector<uint8_t>(8 * 8 * 4, 0)) << "a lost file reads transparent, at its size";
}


// Each graphic's digest tells the renderer which parts of the UI to draw again: it must change
// with anything that changes what the graphic draws, come back when the change is undone, and
// stay for the graphics nothing happened to (theirs are not hashed again).
// Without pixels (a run that draws nothing) the pages lay out glyphs and pictures exactly as
// with them: the same draw list, page sizes and growth, only no bytes behind them.
TEST_F(UiTest, PagesWithoutPixelsLayOutTheSameDrawList) {
    auto icon = Picture(64, 32);
    auto other = Picture(300, 300);
    auto build = [&](bool pixels) {
        Engine::RuntimeSettings settings = DefaultSettings();
        settings.uiPagePixels = pixels;
        RestartEngine(settings);
        MakeCanvas();
        Box("IconA", nullptr, {100, 50}, {-200, 0})->SetSprite(Sprite::FromTexture(icon));
        Box("IconB", nullptr, {300, 300}, {200, 0})->SetSprite(Sprite::FromTexture(other));
        // Enough sizes of text to grow the glyph page past its first height.
        for (int i = 0; i < 24; ++i) {
            auto* label = Rect("Label" + std::to_string(i), nullptr, {1000, 200}, {0, -800.0f + 70 * i})->gameObject()->AddComponent<Label>();
            label->fontSize = 20 + 9 * i;
            label->SetText("Grow the page 0123456789");
        }
        Step();
        Ui().BuildDrawList();
        const UiAtlas& atlas = Ui().Atlas();
        EXPECT_EQ(atlas.GetTexture()->Pixels().empty(), !pixels);
        EXPECT_EQ(atlas.PicturesTexture() && atlas.PicturesTexture()->Pixels().empty(), !pixels);
        return std::make_tuple(Ui().DrawList().vertices, Ui().DrawList().indices, Ui().DrawList().commands.size(),
                               atlas.GetTexture()->Height(), atlas.UsedHeight(), atlas.PicturesTexture()->Height(),
                               atlas.Generation());
    };
    const auto with = build(true);
    const auto without = build(false);
    EXPECT_GT(std::get<3>(with), UiAtlas::InitialSize) << "the glyph page grew";
    EXPECT_EQ(std::get<2>(with), std::get<2>(without));
    EXPECT_EQ(std::get<3>(with), std::get<3>(without));
    EXPECT_EQ(std::get<4>(with), std::get<4>(without));
    EXPECT_EQ(std::get<5>(with), std::get<5>(without));
    EXPECT_EQ(std::get<6>(with), std::get<6>(without));
    ASSERT_EQ(std::get<0>(with).size(), std::get<0>(without).size());
    EXPECT_TRUE(std::memcmp(std::get<0>(with).data(), std::get<0>(without).data(),
                            std::get<0>(with).size() * sizeof(UiVertex)) == 0)
        << "same positions, texture coordinates and colours";
    EXPECT_EQ(std::get<1>(with), std::get<1>(without));
}

TEST_F(UiTest, AGraphicsDigestFollowsWhatItDrawsAndNothingElse) {
    MakeCanvas();
    auto* panel = Rect("Panel", nullptr, {600, 600});
    auto* group = panel->gameObject()->AddComponent<CanvasGroup>();
    Image* inner = Box("Inner", panel->transform(), {100, 100});
    Image* other = Box("Other", nullptr, {100, 100}, {0, 700});
    auto* label = Rect("Label", nullptr, {400, 100}, {0, -700})->gameObject()->AddComponent<Label>();
    label->SetText("12");
    auto digests = [&] {
        Step();
        Ui().BuildDrawList();
        std::map<const void*, uint64_t> out;
        for (const UiDrawItem& item : Ui().DrawList().items) out[item.graphic] = item.digest;
        return out;
    };
    const auto before = digests();
    ASSERT_EQ(before.size(), 3u);
    struct Case {
        const char* what;
        const Graphic* changed;
        std::function<void()> change, undo;
    };
    const Case cases[] = {
        {"colour", inner, [&] { inner->SetColor(Color(1, 0, 0)); }, [&] { inner->SetColor(Color::White()); }},
        {"tint", inner, [&] { inner->SetTint(Color(0.5f, 0.5f, 0.5f)); }, [&] { inner->SetTint(Color::White()); }},
        {"group alpha", inner, [&] { group->SetAlpha(0.5f); }, [&] { group->SetAlpha(1.0f); }},
        {"parent moved", inner, [&] { panel->SetAnchoredPosition({40, 0}); }, [&] { panel->SetAnchoredPosition({0, 0}); }},
        {"text", label, [&] { label->SetText("13"); }, [&] { label->SetText("12"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        auto now = digests();
        for (const auto& [g, d] : before) {
            if (g == c.changed) EXPECT_NE(now[g], d);
            else EXPECT_EQ(now[g], d);
        }
        c.undo();
        EXPECT_EQ(digests(), before);
    }
    EXPECT_EQ(before.count(other), 1u);
}

}  // namespace
}  // namespace Slurp::Test
