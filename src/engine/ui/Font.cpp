#include "engine/ui/Font.h"

#include <stb/stb_truetype.h>

#include "engine/core/Log.h"
#include "engine/ui/UiAssets.h"
#include "engine/ui/UiAtlas.h"

namespace Engine {

struct Font::Impl {
    stbtt_fontinfo info;
};

Font::~Font() = default;

std::shared_ptr<Font> Font::Load(const std::string& assetPath) {
    std::vector<uint8_t> bytes;
    if (!UiAssets::ReadFile(assetPath, bytes)) return nullptr;
    auto f = FromBytes(std::move(bytes), assetPath);
    if (!f) Log::Error("Font: \"" + assetPath + "\" is not a TrueType/OpenType font");
    return f;
}

std::shared_ptr<Font> Font::FromBytes(std::vector<uint8_t> bytes, const std::string& name) {
    if (bytes.size() < 12) return nullptr;
    std::shared_ptr<Font> f(new Font());
    f->_data = std::move(bytes);
    f->_name = name;
    f->_impl = std::make_unique<Impl>();
    int offset = stbtt_GetFontOffsetForIndex(f->_data.data(), 0);
    if (offset < 0 || !stbtt_InitFont(&f->_impl->info, f->_data.data(), offset)) return nullptr;
    stbtt_GetFontVMetrics(&f->_impl->info, &f->_ascent, &f->_descent, &f->_lineGap);
    return f;
}

float Font::ScaleFor(float px) const { return stbtt_ScaleForMappingEmToPixels(&_impl->info, px); }
float Font::Ascent(float px) const { return _ascent * ScaleFor(px); }
float Font::Descent(float px) const { return _descent * ScaleFor(px); }
float Font::LineHeight(float px) const { return (_ascent - _descent + _lineGap) * ScaleFor(px); }

int Font::GlyphIndex(uint32_t cp) const {
    auto it = _glyphIndex.find(cp);
    if (it != _glyphIndex.end()) return it->second;
    int g = stbtt_FindGlyphIndex(&_impl->info, static_cast<int>(cp));
    _glyphIndex.emplace(cp, g);
    return g;
}

bool Font::HasGlyph(uint32_t cp) const { return GlyphIndex(cp) != 0; }

float Font::Advance(uint32_t cp, float px) const {
    auto it = _advance.find(cp);
    if (it == _advance.end()) {
        int adv = 0, lsb = 0;
        stbtt_GetGlyphHMetrics(&_impl->info, GlyphIndex(cp), &adv, &lsb);
        it = _advance.emplace(cp, adv).first;
    }
    return it->second * ScaleFor(px);
}

float Font::Kerning(uint32_t a, uint32_t b, float px) const {
    return stbtt_GetGlyphKernAdvance(&_impl->info, GlyphIndex(a), GlyphIndex(b)) * ScaleFor(px);
}

// Grows coverage by `r` pixels (the outline): each pixel takes the strongest coverage within
// a disc of radius r, with a soft rim.
static std::vector<uint8_t> Dilate(const std::vector<uint8_t>& src, int w, int h, int r, int& ow, int& oh) {
    ow = w + 2 * r;
    oh = h + 2 * r;
    std::vector<uint8_t> out(static_cast<size_t>(ow) * oh, 0);
    for (int y = 0; y < oh; ++y)
        for (int x = 0; x < ow; ++x) {
            float best = 0;
            for (int dy = -r; dy <= r; ++dy) {
                int sy = y - r + dy;
                if (sy < 0 || sy >= h) continue;
                for (int dx = -r; dx <= r; ++dx) {
                    int sx = x - r + dx;
                    if (sx < 0 || sx >= w) continue;
                    float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
                    float weight = Mathf::Clamp01(r + 0.5f - d);
                    best = std::max(best, src[static_cast<size_t>(sy) * w + sx] * weight);
                }
            }
            out[static_cast<size_t>(y) * ow + x] = static_cast<uint8_t>(best);
        }
    return out;
}

const Glyph* Font::GetGlyph(uint32_t cp, int px, int outlinePx, UiAtlas& atlas) {
    if (atlas.ResetCount() != _atlasResets) {
        _glyphs.clear();
        _atlasResets = atlas.ResetCount();
    }
    uint64_t key = (static_cast<uint64_t>(cp) << 32) | (static_cast<uint64_t>(px & 0xFFFF) << 16) |
                   static_cast<uint64_t>(outlinePx & 0xFFFF);
    if (auto it = _glyphs.find(key); it != _glyphs.end()) return &it->second;

    float scale = ScaleFor(static_cast<float>(px));
    int x0, y0, x1, y1;
    int gi = GlyphIndex(cp);
    stbtt_GetGlyphBitmapBox(&_impl->info, gi, scale, scale, &x0, &y0, &x1, &y1);
    Glyph g;
    int w = x1 - x0, h = y1 - y0;
    if (w > 0 && h > 0 && !stbtt_IsGlyphEmpty(&_impl->info, gi)) {
        std::vector<uint8_t> bmp(static_cast<size_t>(w) * h);
        stbtt_MakeGlyphBitmap(&_impl->info, bmp.data(), w, h, w, scale, scale, gi);
        int r = std::max(0, outlinePx);
        int ow = w, oh = h;
        if (r > 0) bmp = Dilate(bmp, w, h, r, ow, oh);
        uint32_t resets = atlas.ResetCount();
        if (!atlas.Allocate(ow, oh, g.x, g.y)) return nullptr;
        if (atlas.ResetCount() != resets) {  // the atlas was emptied to make room
            _glyphs.clear();
            _atlasResets = atlas.ResetCount();
        }
        atlas.WriteAlpha(g.x, g.y, ow, oh, bmp.data());
        g.w = ow;
        g.h = oh;
        g.left = static_cast<float>(x0 - r);
        g.top = static_cast<float>(-y0 + r);
    }
    return &_glyphs.emplace(key, g).first->second;
}

}  // namespace Engine
