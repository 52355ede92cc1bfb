#pragma once
// A TrueType/OpenType (glyf or CFF outlines) font read with stb_truetype. Glyphs are
// rasterised on first use at the exact pixel size asked for, optionally grown by an outline of
// a few pixels, and stored in the UI atlas.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace Engine {

class UiAtlas;

struct Glyph {
    int x = 0, y = 0, w = 0, h = 0;  // atlas block (w or h 0: nothing to draw, e.g. a space)
    float left = 0, top = 0;         // bitmap's offset from the pen: pixels right, pixels up
};

class Font {
public:
    // Loads "Fonts/Quicksand-Bold.ttf" from the assets folder; null with an error naming the
    // file when it is missing or not a font.
    static std::shared_ptr<Font> Load(const std::string& assetPath);
    // From bytes in memory (tests); null when they are not a font.
    static std::shared_ptr<Font> FromBytes(std::vector<uint8_t> bytes, const std::string& name);
    ~Font();

    const std::string& Name() const { return _name; }
    // Metrics in pixels at a pixel size (the em height).
    float Ascent(float px) const;
    float Descent(float px) const;  // negative: below the baseline
    float LineHeight(float px) const;
    float Advance(uint32_t codepoint, float px) const;
    float Kerning(uint32_t a, uint32_t b, float px) const;
    bool HasGlyph(uint32_t codepoint) const;

    // The glyph at `px` pixels with `outlinePx` pixels of outline (0: the plain glyph),
    // rasterised into `atlas` when new. Null only when the atlas cannot hold it.
    const Glyph* GetGlyph(uint32_t codepoint, int px, int outlinePx, UiAtlas& atlas);

private:
    Font() = default;
    int GlyphIndex(uint32_t codepoint) const;
    float ScaleFor(float px) const;

    struct Impl;
    std::unique_ptr<Impl> _impl;
    std::string _name;
    std::vector<uint8_t> _data;
    mutable std::unordered_map<uint32_t, int> _glyphIndex;
    mutable std::unordered_map<uint32_t, int> _advance;  // font units
    std::unordered_map<uint64_t, Glyph> _glyphs;
    uint32_t _atlasResets = 0;
    int _ascent = 0, _descent = 0, _lineGap = 0;  // font units
};

}  // namespace Engine
