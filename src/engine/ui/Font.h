#pragma once
// A TrueType/OpenType font (glyf or CFF outlines) read with FreeType, which checks the file's
// tables and glyph data, so a cut or corrupt font fails to load (or draws a blank glyph)
// instead of crashing the game.
//
// Glyphs are rasterised once per size bucket (pixel sizes a few percent apart) and outline
// width, and stored in the UI atlas; callers draw a bucket's glyph scaled to the exact size
// they asked for (Glyph::size says which bucket it came from). Text whose scale animates
// (pop-ups) therefore reuses a handful of rasterised sizes instead of making one per frame.
// Outlines are FreeType strokes of the glyph's contours, so their cost does not grow with the
// outline's width.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class UiAtlas;

struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  // atlas block, pixels at `size` (w or h 0: nothing to draw, e.g. a space)
    float left = 0, top = 0;         // bitmap's offset from the pen at `size`: pixels right, pixels up
    float size = 0;                  // pixel size this glyph was rasterised at (its size bucket)
};

class Font {
public:
    // Loads "Fonts/Quicksand-Bold.ttf" from the assets folder; null with one error line naming
    // the file when it is missing, cut, corrupt or not a font.
    static std::shared_ptr<Font> Load(const std::string& assetPath);
    // From bytes in memory (tests, fuzzing); null when they are not a usable font.
    static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> bytes, const std::string& name);
    // Like FromBytes; on failure `error` says why.
    static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> bytes, const std::string& name, std::string& error);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    const std::string& Name() const { return _name; }
    // Metrics in pixels at a pixel size (the em height).
    float Ascent(float px) const;
    float Descent(float px) const;  // negative: below the baseline
    float LineHeight(float px) const;
    float Advance(uint32_t codepoint, float px) const;
    float Kerning(uint32_t a, uint32_t b, float px) const;
    bool HasGlyph(uint32_t codepoint) const;

    // The pixel size glyphs for `px` are rasterised at: the smallest bucket not below px
    // (exact up to 16 px, then steps of about 7 %, capped at MaxBucketPx).
    static int SizeBucket(float px);
    static constexpr int MaxBucketPx = 320;

    // The glyph for text of `px` pixels with `outlinePx` pixels of outline (0: the plain glyph),
    // rasterised into `atlas` when its bucket is new. Draw it scaled by px / glyph->size.
    // Null only when the atlas cannot hold it.
    const Glyph* GetGlyph(uint32_t codepoint, float px, float outlinePx, UiAtlas& atlas);
    // Glyph bitmaps rasterised so far (for benchmarks and tests).
    uint64_t RasterisedCount() const { return _rasterised; }

private:
    Font();
    uint32_t GlyphIndex(uint32_t codepoint) const;
    bool Rasterise(uint32_t glyphIndex, int bucketPx, int outlineQuarterPx, std::vector<uint8_t>& coverage, Glyph& g);

    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::string _name;
    std::vector<uint8_t> _data;  // the face reads from these bytes for its whole life
    mutable std::unordered_map<uint32_t, uint32_t> _glyphIndex;
    mutable std::unordered_map<uint32_t, int> _advance;  // font units
    std::unordered_map<uint64_t, Glyph> _glyphs;
    uint32_t _atlasResets = 0;
    uint64_t _rasterised = 0;
    bool _reportedBadGlyph = false;
    int _unitsPerEm = 1000;
    int _ascent = 0, _descent = 0, _lineHeight = 0;  // font units
};

}  // namespace Engine
