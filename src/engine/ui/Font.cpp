#include "engine/ui/Font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_ADVANCES_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/core/Log.h"
#include "engine/assets/AssetFiles.h"
#include "engine/ui/internal/UiAtlas.h"

namespace Engine {

// Each font owns its FreeType library instance: no process-wide state, and a font's face,
// stroker and caches live and die together.
struct Font::Impl {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;
    int facePx = 0;  // pixel size the face is set to
    ~Impl() {
        if (stroker) FT_Stroker_Done(stroker);
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// Glyphs are loaded unhinted: the same shapes at every size, so a bucket's bitmap scales
// cleanly to its neighbours, and no font bytecode ever runs.
constexpr FT_Int32 LoadFlags = FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP;

std::string CodepointName(uint32_t cp) {
    char buf[16];
    std::snprintf(buf, sizeof buf, "U+%04X", cp);
    return buf;
}

// The font must draw at least one of these, or it is no use for the game's text.
constexpr uint32_t ProbeCodepoints[] = {'A', 'a', '0', 'O', '?'};

}  // namespace

Font::Font() : _impl(std::make_unique<Impl>()) {}
Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& assetPath) {
    std::vector<uint8_t> bytes;
    if (!AssetFiles::ReadFile(assetPath, bytes)) return nullptr;
    std::string why;
    auto f = FromBytes(std::move(bytes), assetPath, why);
    if (!f) Log::Error("Font: \"" + assetPath + "\" cannot be used (" + why + ")");
    return f;
}

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, const std::string& name) {
    std::string ignored;
    return FromBytes(std::move(bytes), name, ignored);
}

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, const std::string& name, std::string& error) {
    if (bytes.size() < 12) {
        error = bytes.empty() ? "the file is empty" : "the file is too short to be a font";
        return nullptr;
    }
    std::shared_ptr<Font> f(new Font());
    f->_data = std::move(bytes);
    f->_name = name;
    Impl& im = *f->_impl;
    if (FT_Init_FreeType(&im.library) != 0) {
        error = "FreeType could not start";
        return nullptr;
    }
    if (FT_New_Memory_Face(im.library, f->_data.data(), static_cast<FT_Long>(f->_data.size()), 0, &im.face) != 0) {
        error = "not a TrueType/OpenType font, or its tables are cut or corrupt";
        return nullptr;
    }
    FT_Face face = im.face;
    if (!FT_IS_SCALABLE(face) || face->units_per_EM < 16 || face->num_glyphs < 1) {
        error = "it has no scalable outlines";
        return nullptr;
    }
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0) {
        error = "it maps no Unicode characters";
        return nullptr;
    }
    if (FT_Stroker_New(im.library, &im.stroker) != 0) {
        error = "FreeType could not make a stroker";
        return nullptr;
    }
    bool drawable = false;
    for (uint32_t cp : ProbeCodepoints) {
        FT_UInt gi = FT_Get_Char_Index(face, cp);
        if (gi != 0 && FT_Load_Glyph(face, gi, LoadFlags | FT_LOAD_NO_SCALE) == 0 &&
            face->glyph->format == FT_GLYPH_FORMAT_OUTLINE) {
            drawable = true;
            break;
        }
    }
    if (!drawable) {
        error = "none of its basic Latin glyphs can be read";
        return nullptr;
    }
    f->_unitsPerEm = face->units_per_EM;
    f->_ascent = face->ascender;
    f->_descent = face->descender;
    f->_lineHeight = face->height > 0 ? face->height : face->ascender - face->descender;
    if (f->_ascent <= f->_descent || f->_lineHeight <= 0) {  // broken vertical metrics: fall back to the em box
        f->_ascent = f->_unitsPerEm * 4 / 5;
        f->_descent = -f->_unitsPerEm / 5;
        f->_lineHeight = f->_unitsPerEm;
    }
    return f;
}

float Font::Ascent(float px) const { return static_cast<float>(_ascent) * px / static_cast<float>(_unitsPerEm); }
float Font::Descent(float px) const { return static_cast<float>(_descent) * px / static_cast<float>(_unitsPerEm); }
float Font::LineHeight(float px) const { return static_cast<float>(_lineHeight) * px / static_cast<float>(_unitsPerEm); }

uint32_t Font::GlyphIndex(uint32_t cp) const {
    auto it = _glyphIndex.find(cp);
    if (it != _glyphIndex.end()) return it->second;
    uint32_t g = FT_Get_Char_Index(_impl->face, cp);
    _glyphIndex.emplace(cp, g);
    return g;
}

bool Font::HasGlyph(uint32_t cp) const { return GlyphIndex(cp) != 0; }

float Font::Advance(uint32_t cp, float px) const {
    auto it = _advance.find(cp);
    if (it == _advance.end()) {
        FT_Fixed adv = 0;
        if (FT_Get_Advance(_impl->face, GlyphIndex(cp), LoadFlags | FT_LOAD_NO_SCALE, &adv) != 0) adv = 0;
        // A corrupt metric must not push the rest of the line off screen.
        int units = static_cast<int>(std::clamp<FT_Fixed>(adv, 0, 4 * _unitsPerEm));
        it = _advance.emplace(cp, units).first;
    }
    return static_cast<float>(it->second) * px / static_cast<float>(_unitsPerEm);
}

float Font::Kerning(uint32_t a, uint32_t b, float px) const {
    if (!FT_HAS_KERNING(_impl->face)) return 0.0f;
    FT_Vector k{0, 0};
    if (FT_Get_Kerning(_impl->face, GlyphIndex(a), GlyphIndex(b), FT_KERNING_UNSCALED, &k) != 0) return 0.0f;
    long units = std::clamp<long>(k.x, -_unitsPerEm, _unitsPerEm);
    return static_cast<float>(units) * px / static_cast<float>(_unitsPerEm);
}

int Font::SizeBucket(float px) {
    if (!(px > 1.0f)) return 1;
    if (px <= 16.0f) return static_cast<int>(std::ceil(px));
    float b = 16.0f;
    while (b < px && b < MaxBucketPx) b = std::ceil(b * 1.07f);
    return std::min(static_cast<int>(b), MaxBucketPx);
}

// Rasterises one glyph at `bucketPx`, grown by an outline of outlineQuarterPx / 4 pixels.
// False when the glyph's data cannot be read or its box is absurd (a corrupt font).
bool Font::Rasterise(uint32_t gi, int bucketPx, int outlineQuarterPx, std::vector<uint8_t>& coverage, Glyph& g) {
    Impl& im = *_impl;
    if (im.facePx != bucketPx) {
        if (FT_Set_Pixel_Sizes(im.face, 0, static_cast<FT_UInt>(bucketPx)) != 0) return false;
        im.facePx = bucketPx;
    }
    if (FT_Load_Glyph(im.face, gi, LoadFlags) != 0 || im.face->glyph->format != FT_GLYPH_FORMAT_OUTLINE) return false;
    FT_BBox box;
    FT_Outline_Get_CBox(&im.face->glyph->outline, &box);
    const long limit = static_cast<long>(bucketPx) * 64 * 8;  // 26.6 units: eight ems is no real glyph
    if (box.xMax - box.xMin > limit || box.yMax - box.yMin > limit || std::labs(box.xMin) > limit || std::labs(box.yMax) > limit)
        return false;
    FT_Glyph glyph = nullptr;
    if (FT_Get_Glyph(im.face->glyph, &glyph) != 0) return false;
    if (outlineQuarterPx > 0) {
        FT_Stroker_Set(im.stroker, static_cast<FT_Fixed>(outlineQuarterPx) * 16, FT_STROKER_LINECAP_ROUND,
                       FT_STROKER_LINEJOIN_ROUND, 0);
        // The outer border of the contours is the glyph grown by the radius, holes shrunk.
        if (FT_Glyph_StrokeBorder(&glyph, im.stroker, false, true) != 0) {
            FT_Done_Glyph(glyph);
            return false;
        }
    }
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, true) != 0) {
        FT_Done_Glyph(glyph);
        return false;
    }
    auto* bg = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bm = bg->bitmap;
    g.w = static_cast<int>(bm.width);
    g.h = static_cast<int>(bm.rows);
    g.left = static_cast<float>(bg->left);
    g.top = static_cast<float>(bg->top);
    coverage.assign(static_cast<size_t>(g.w) * static_cast<size_t>(g.h), 0);
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.buffer) {
        const int pitch = std::abs(bm.pitch);
        for (int row = 0; row < g.h; ++row) {
            int src = bm.pitch >= 0 ? row : g.h - 1 - row;
            std::copy_n(bm.buffer + static_cast<ptrdiff_t>(src) * pitch, g.w,
                        coverage.begin() + static_cast<ptrdiff_t>(row) * g.w);
        }
    }
    FT_Done_Glyph(glyph);
    ++_rasterised;
    return true;
}

const Glyph* Font::GetGlyph(uint32_t cp, float px, float outlinePx, UiAtlas& atlas) {
    if (atlas.ResetCount() != _atlasResets) {
        _glyphs.clear();
        _atlasResets = atlas.ResetCount();
    }
    const int bucket = SizeBucket(px);
    // The outline scales with the text: as a fraction of the size it stays one key per bucket.
    int outlineQ = 0;
    if (outlinePx > 0 && px > 0) {
        outlineQ = std::clamp(static_cast<int>(std::lround(outlinePx * bucket / px * 4.0f)), 1, 4 * bucket);
        // Quarter pixels matter on a thin outline only: from 2 px on half pixels, from 4 px on
        // whole ones, so labels whose outlines differ by a hair share one set of glyphs.
        if (outlineQ > 16) outlineQ = (outlineQ + 2) / 4 * 4;
        else if (outlineQ > 8) outlineQ = (outlineQ + 1) / 2 * 2;
    }
    uint64_t key = (static_cast<uint64_t>(cp) << 32) | (static_cast<uint64_t>(bucket) << 16) | static_cast<uint64_t>(outlineQ);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return &it->second;

    Glyph g;
    g.size = static_cast<float>(bucket);
    uint32_t gi = GlyphIndex(cp);
    std::vector<uint8_t> coverage;
    if (!Rasterise(gi, bucket, outlineQ, coverage, g)) {
        if (!_reportedBadGlyph) {  // once per font: a corrupt font would repeat it for every glyph
            Log::Warning("Font: \"" + _name + "\" glyph " + CodepointName(cp) + " cannot be read; such glyphs stay blank");
            _reportedBadGlyph = true;
        }
        g = Glyph{};
        g.size = static_cast<float>(bucket);
    } else if (g.w > 0 && g.h > 0) {
        uint32_t resets = atlas.ResetCount();
        if (!atlas.Allocate(g.w, g.h, g.x, g.y)) return nullptr;
        if (atlas.ResetCount() != resets) {  // the atlas was emptied to make room
            _glyphs.clear();
            _atlasResets = atlas.ResetCount();
        }
        atlas.WriteAlpha(g.x, g.y, g.w, g.h, coverage.data());
    } else {
        g.w = g.h = 0;
    }
    return &_glyphs.emplace(key, g).first->second;
}

}  // namespace Engine
