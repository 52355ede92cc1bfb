#pragma once
// A text label (registered as "Label"): TrueType text in a rectangle with a size, colour,
// alignment, word wrapping, optional best fit (shrink until it fits), rich-text colour tags,
// and an outline and a drop shadow that keep bold text readable on busy backgrounds.
// Sizes are UI units; glyphs are rasterised at the on-screen pixel size so text stays crisp
// under any canvas scale.
#include <memory>
#include <string>
#include <vector>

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

    const std::string& Text() const { return text; }
    void SetText(std::string t);
    int FontSize() const { return fontSize; }
    void SetFontSize(int s);
    void SetFont(std::string path);
    void SetAlignment(TextAnchor a);
    void SetOutline(const Color& c, float width);
    void SetShadow(const Color& c, const Vector2& offset);

    // The font size used by the last layout (smaller than fontSize when best fit shrank it).
    int ResolvedFontSize() const { return _resolvedSize.value; }
    // Size the text needs at fontSize without wrapping, UI units.
    float PreferredWidth();
    float PreferredHeight();
    // Lines of the last layout.
    int LineCount() const { return _lineCount.value; }
    // Characters and their colours after markup, as the last layout drew them.
    const std::vector<RichChar>& Characters() const { return _chars.value; }

protected:
    void OnPopulateMesh(UiMesh& mesh, const UiRect& rect) override;

private:
    struct Line {
        size_t begin, end;  // characters [begin, end)
        float width;        // pixels
    };
    Font* ResolveFont();
    float RestScale() const;
    void BreakLines(Font& f, float px, float maxWidth, std::vector<Line>& out) const;
    bool Fits(Font& f, float px, const UiRect& rect, float scale, std::vector<Line>& lines) const;
    void Emit(UiMesh& mesh, Font& f, int px, const UiRect& rect, float scale, const std::vector<Line>& lines);
    void Refresh();

    Transient<std::vector<RichChar>> _chars;
    Transient<bool, true> _charsDirty;
    Transient<int> _resolvedSize;
    Transient<int> _lineCount;
    Transient<std::shared_ptr<Font>> _font;
    Transient<std::string> _fontLoaded;
};

}  // namespace Engine
