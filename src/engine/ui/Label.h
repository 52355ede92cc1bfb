#pragma once
// A text label (registered as "Label"): TrueType text in a rectangle with a size, colour,
// alignment, word wrapping, optional best fit (shrink until it fits), rich-text colour tags,
// and an outline and a drop shadow that keep bold text readable on busy backgrounds.
// Sizes are UI units; glyphs are rasterised at the on-screen pixel size so text stays crisp
// under any canvas scale.
//
// A label with a `key` shows that text of the string table (engine/text/Strings.h) in the
// player's language, and follows a change of language while it exists; SetText gives it a
// text of the caller's instead. Characters its font lacks are drawn with the languages'
// fallback fonts; what none of them has is drawn as the font's missing-glyph box and counted
// (MissingGlyphs), and a text that does not fit its box even at minFontSize is reported
// (Overflows), so tests can check every screen in every language.
#include <memory>
#include <string>
#include <vector>

#include "engine/text/Strings.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RichText.h"

namespace Engine {

class Font;

enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
template <>
struct EnumTraits<TextAnchor> {
    static const EnumInfo* Info();
};

class Label : public Graphic {
public:
    static constexpr const char* DefaultFont = "Fonts/Quicksand-Bold.ttf";
    static constexpr const char* TitleFont = "Fonts/CherryBomb-Regular.otf";

    std::string text;
    std::string key;                 // string-table key; "" for a text set by code or authored as is
    std::string font = DefaultFont;  // asset path of the font file
    int fontSize = 48;               // UI units (em height)
    TextAnchor alignment = TextAnchor::MiddleCenter;
    bool wrap = true;      // break lines at spaces to fit the width
    bool bestFit = false;  // shrink down to minFontSize until the text fits
    int minFontSize = 16;
    bool richText = true;
    float lineSpacing = 1.0f;  // multiple of the font's line height
    Color outlineColor = Color::Black();
    float outlineWidth = 0.0f;           // UI units; 0: none
    Color shadowColor = Color::Clear();  // alpha 0: none
    Vector2 shadowOffset{0.0f, -4.0f};   // UI units
    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;

    const std::string& Text() const { return text; }
    // A text of the caller's: the label no longer follows a key.
    void SetText(std::string t);
    // The table's text for `key`, with its placeholders filled from `args` (numbers formatted
    // and the plural form chosen for the language); kept current when the language changes.
    void SetKey(std::string k, std::vector<Strings::Arg> args = {});
    // SetKey when the table has `k`, else SetText(fallback): for data whose texts may be
    // authored in English only.
    void SetKeyOr(const std::string& k, std::string fallback);
    const std::string& Key() const { return key; }
    // Fills the text again from the key (a language change); nothing without a key.
    void Relocalize();

    // The player's text size, a factor on every label's font size (1, 1.25, 1.5). Best-fit
    // labels shrink back into their boxes, so layouts hold.
    static float TextScale();
    static void SetTextScale(float scale);
    // Bumped by SetTextScale, so the UI system can re-lay every label.
    static uint32_t TextScaleGeneration();

    // Of the last layout: characters drawn as missing-glyph boxes, and whether the text ran
    // past its box (taller than the box, or a line wider than it) at the size it was drawn.
    int MissingGlyphs() const { return _missingGlyphs; }
    bool Overflows() const { return _overflows; }
    int FontSize() const { return fontSize; }
    void SetFontSize(int s);
    void SetFont(std::string path);
    void SetAlignment(TextAnchor a);
    void SetOutline(const Color& c, float width);
    void SetShadow(const Color& c, const Vector2& offset);

    // The font size used by the last layout (smaller than fontSize when best fit shrank it).
    int ResolvedFontSize() const { return _resolvedSize; }
    // Size the text needs at fontSize without wrapping, UI units.
    float PreferredWidth();
    float PreferredHeight();
    // Lines of the last layout.
    int LineCount() const { return _lineCount; }
    // Where the last layout drew each line's glyphs (their inked rectangle, outline and shadow
    // left out), in world UI units: for checks that neighbouring texts do not run into each other.
    std::vector<UiRect> InkLines() const;
    // Characters and their colours after markup, as the last layout drew them.
    const std::vector<RichChar>& Characters() const { return _chars; }

protected:
    void OnPopulateMesh(UiMesh& mesh, const UiRect& rect) override;

private:
    struct Line {
        size_t begin, end;  // characters [begin, end)
        float width;        // pixels
        bool cutWord = false;  // a word longer than the line was broken inside
    };
    Font* ResolveFont();
    float RestScale() const;
    void BreakLines(Font& f, float px, float maxWidth, std::vector<Line>& out) const;
    bool Fits(Font& f, float px, const UiRect& rect, float scale, std::vector<Line>& lines) const;
    void Emit(UiMesh& mesh, Font& f, int px, const UiRect& rect, float scale, const std::vector<Line>& lines);
    void Refresh();
    void ResolveCharFonts(Font& primary);
    Font& FontAt(Font& primary, size_t i) const { return _charFonts[i] ? *_charFonts[i] : primary; }
    int ScaledFontSize() const;

    // Run-time: the placeholder values of the key, the fallback font of each character
    // (null: the label's own font), and what the last layout found.
    std::vector<Strings::Arg> _args;
    std::vector<Font*> _charFonts;
    uint32_t _stringsGeneration = 0;
    int _missingGlyphs = 0;
    bool _overflows = false;
    std::vector<UiRect> _inkLines;  // local units, one a line with glyphs

    std::vector<RichChar> _chars{};
    bool _charsDirty{true};
    int _resolvedSize{};
    int _lineCount{};
    std::shared_ptr<Font> _font{};
    std::string _fontLoaded{};
};

}  // namespace Engine
