#include "engine/ui/Label.h"

#include <limits>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

SLURP_COMPONENT(Label, "Label");

namespace {
const char* const AnchorNames[] = {"UpperLeft",   "UpperCenter", "UpperRight",  "MiddleLeft", "MiddleCenter",
                                   "MiddleRight", "LowerLeft",   "LowerCenter", "LowerRight"};
const int AnchorValues[] = {0, 1, 2, 3, 4, 5, 6, 7, 8};
bool IsSpace(uint32_t cp) { return cp == ' ' || cp == '\t'; }
// Characters that are never drawn, so never missing.
bool Invisible(uint32_t cp) { return cp == ' ' || cp == '\t' || cp == '\n' || cp == 0x00A0 || cp == 0x202F || cp == 0x200B; }
// Where a line may break without a space: after a CJK character (kana, ideographs, hangul
// syllables, full-width punctuation), as Japanese and Chinese text has no spaces.
bool BreaksAfter(uint32_t cp) {
    return (cp >= 0x3000 && cp <= 0x9FFF) || (cp >= 0xAC00 && cp <= 0xD7AF) || (cp >= 0xFF00 && cp <= 0xFFEF);
}
// Closing punctuation that must not start a line.
bool NoBreakBefore(uint32_t cp) {
    return cp == 0x3001 || cp == 0x3002 || cp == 0xFF01 || cp == 0xFF1F || cp == 0xFF0C || cp == 0x30FC || cp == '!' ||
           cp == '?' || cp == 0x300D || cp == 0xFF09;
}
float _textScale = 1.0f;  // the player's text size setting (a settings cache)
uint32_t _textScaleGeneration = 1;
}  // namespace

float Label::TextScale() { return _textScale; }
void Label::SetTextScale(float scale) {
    scale = std::isfinite(scale) ? std::clamp(scale, 0.5f, 2.0f) : 1.0f;
    if (scale == _textScale) return;
    _textScale = scale;
    ++_textScaleGeneration;
}
uint32_t Label::TextScaleGeneration() { return _textScaleGeneration; }

int Label::ScaledFontSize() const { return std::max(1, static_cast<int>(std::lround(std::max(1, fontSize) * _textScale))); }

const EnumInfo* EnumTraits<TextAnchor>::Info() {
    static const EnumInfo info{AnchorNames, AnchorValues, 9};
    return &info;
}

void Label::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    Field(v, "text", text);
    Field(v, "key", key);
    Field(v, "font", font);
    Field(v, "fontSize", fontSize);
    Field(v, "alignment", alignment);
    Field(v, "wrap", wrap);
    Field(v, "bestFit", bestFit);
    Field(v, "minFontSize", minFontSize);
    Field(v, "richText", richText);
    Field(v, "lineSpacing", lineSpacing);
    Field(v, "outlineColor", outlineColor);
    Field(v, "outlineWidth", outlineWidth);
    Field(v, "shadowColor", shadowColor);
    Field(v, "shadowOffset", shadowOffset);
    _charsDirty = true;
}

void Label::Refresh() {
    _charsDirty = true;
    SetVerticesDirty();
}

void Label::OnEnable() {
    Graphic::OnEnable();
    if (_stringsGeneration != Strings::Generation()) Relocalize();
}

void Label::SetText(std::string t) {
    key.clear();
    _args.clear();
    if (t == text) return;
    text = std::move(t);
    Refresh();
}

void Label::SetKey(std::string k, std::vector<Strings::Arg> args) {
    key = std::move(k);
    _args = std::move(args);
    _stringsGeneration = 0;
    Relocalize();
}

void Label::SetKeyOr(const std::string& k, std::string fallback) {
    if (Strings::Has(k)) SetKey(k);
    else SetText(std::move(fallback));
}

void Label::Relocalize() {
    _stringsGeneration = Strings::Generation();
    if (key.empty()) {
        Refresh();  // the fallback fonts follow the language too
        return;
    }
    std::string t = _args.empty() ? Strings::Get(key) : Strings::Format(key, _args);
    if (t != text) text = std::move(t);
    Refresh();
}
void Label::SetFontSize(int s) {
    fontSize = std::max(1, s);
    Refresh();
}
void Label::SetFont(std::string path) {
    font = std::move(path);
    Refresh();
}
void Label::SetAlignment(TextAnchor a) {
    alignment = a;
    Refresh();
}
void Label::SetOutline(const Color& c, float width) {
    outlineColor = c;
    outlineWidth = width;
    Refresh();
}
void Label::SetShadow(const Color& c, const Vector2& offset) {
    shadowColor = c;
    shadowOffset = offset;
    Refresh();
}

float Label::RestScale() const {
    // The root canvas's scale: what the label's pixel scale is when nothing above it animates.
    float rest = 0.0f;
    for (const Transform* t = transform(); t; t = t->Parent())
        if (const Canvas* c = t->gameObject()->GetComponent<Canvas>(); c && c->IsRootCanvas()) rest = c->ScaleFactor();
    return rest > 1e-4f ? rest : PixelScale();
}

Font* Label::ResolveFont() {
    if (!_font || _fontLoaded != font) {
        UiSystem* ui = System();
        _font = ui ? ui->GetFont(font) : nullptr;
        _fontLoaded = font;
    }
    return _font.get();
}

void Label::BreakLines(Font& f, float px, float maxWidth, std::vector<Line>& out) const {
    const auto& cs = _chars;
    out.clear();
    size_t begin = 0, lastSpace = SIZE_MAX, lastCjk = SIZE_MAX;
    float pen = 0, widthAtSpace = 0, widthAtCjk = 0;
    for (size_t i = 0; i < cs.size(); ++i) {
        uint32_t cp = cs[i].codepoint;
        if (cp == '\n') {
            out.push_back({begin, i, pen});
            begin = i + 1;
            pen = 0;
            lastSpace = lastCjk = SIZE_MAX;
            continue;
        }
        Font& cf = FontAt(f, i);
        float adv = cf.Advance(cp, px);
        if (i > begin && &FontAt(f, i - 1) == &cf) adv += cf.Kerning(cs[i - 1].codepoint, cp, px);
        if (wrap && i > begin && !IsSpace(cp) && pen + adv > maxWidth) {
            if (lastSpace != SIZE_MAX && (lastCjk == SIZE_MAX || lastSpace > lastCjk)) {
                out.push_back({begin, lastSpace, widthAtSpace});  // at the last space, which is dropped
                begin = lastSpace + 1;
                i = begin - 1;
            } else if (lastCjk != SIZE_MAX) {  // after the last CJK character, which stays
                out.push_back({begin, lastCjk + 1, widthAtCjk});
                begin = lastCjk + 1;
                i = begin - 1;
            } else {  // one word longer than the line: break inside it
                out.push_back({begin, i, pen, true});
                begin = i;
                i = begin - 1;
            }
            pen = 0;
            lastSpace = lastCjk = SIZE_MAX;
            continue;
        }
        if (IsSpace(cp)) {
            lastSpace = i;
            widthAtSpace = pen;
        }
        pen += adv;
        if (BreaksAfter(cp) && !(i + 1 < cs.size() && NoBreakBefore(cs[i + 1].codepoint))) {
            lastCjk = i;
            widthAtCjk = pen;
        }
    }
    out.push_back({begin, cs.size(), pen});
}

bool Label::Fits(Font& f, float px, const UiRect& rect, float scale, std::vector<Line>& lines) const {
    BreakLines(f, px, rect.width * scale, lines);
    float h = f.LineHeight(px) * lineSpacing * lines.size();
    if (h > rect.height * scale + 0.5f) return false;
    for (const Line& l : lines)
        if (l.cutWord || l.width > rect.width * scale + 0.5f) return false;
    return true;
}

void Label::OnPopulateMesh(UiMesh& mesh, const UiRect& rect) {
    // Parsed on every rebuild: the label colour is the base of the markup's colours.
    _chars = RichText::Parse(text, color, richText);
    _charsDirty = false;
    _missingGlyphs = 0;
    _overflows = false;
    _inkLines.clear();
    Font* f = ResolveFont();
    if (!f || _chars.empty()) {
        _lineCount = 0;
        return;
    }
    ResolveCharFonts(*f);
    float scale = PixelScale();
    std::vector<Line> lines;
    int size = ScaledFontSize();
    if (bestFit) {
        int lo = std::max(1, std::min(minFontSize, size)), hi = size;
        if (!Fits(*f, std::round(hi * scale), rect, scale, lines)) {
            while (lo < hi) {  // largest size that fits, at least minFontSize
                int mid = (lo + hi + 1) / 2;
                if (Fits(*f, std::round(mid * scale), rect, scale, lines)) lo = mid;
                else hi = mid - 1;
            }
            size = lo;
        }
    }
    int px = std::max(1, static_cast<int>(std::round(size * scale)));
    _overflows = !Fits(*f, static_cast<float>(px), rect, scale, lines);
    _resolvedSize = size;
    _lineCount = static_cast<int>(lines.size());
    Emit(mesh, *f, px, rect, scale, lines);
}

std::vector<UiRect> Label::InkLines() const {
    std::vector<UiRect> out;
    out.reserve(_inkLines.size());
    const Transform* t = transform();
    for (const UiRect& r : _inkLines) {
        const Vector3 a = t->TransformPoint({r.x, r.y, 0.0f});
        const Vector3 b = t->TransformPoint({r.x + r.width, r.y + r.height, 0.0f});
        out.push_back(UiRect::MinMax({std::min(a.x, b.x), std::min(a.y, b.y)}, {std::max(a.x, b.x), std::max(a.y, b.y)}));
    }
    return out;
}

void Label::Emit(UiMesh& mesh, Font& f, int px, const UiRect& rect, float scale, const std::vector<Line>& lines) {
    UiAtlas& atlas = System()->Atlas();
    uint32_t generation = atlas.Generation();
    const auto& cs = _chars;
    float fpx = static_cast<float>(px);
    float lineH = f.LineHeight(fpx) * lineSpacing;
    float textH = f.Ascent(fpx) - f.Descent(fpx) + lineH * (lines.size() - 1);
    int col = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    float top = (rect.y + rect.height) * scale;  // pixels
    float h = rect.height * scale;
    float firstBaseline = (row == 0 ? top : row == 1 ? top - (h - textH) * 0.5f : top - (h - textH)) - f.Ascent(fpx);
    const float inv = 1.0f / scale;
    // Glyphs are rasterised at the label's resting size (its canvas scale), or larger while it
    // is scaled up: a pop-up shrinking or growing through every size reuses a few bitmaps,
    // drawn scaled, instead of filling the atlas with one set per size. The resting size comes
    // from the size in UI units, not from px / scale: near a scale of 0 px is rounded up to 1
    // and that ratio would run through ever larger sizes.
    const float uiSize = static_cast<float>(std::max(1, _resolvedSize));
    const float rasterPx = std::max(fpx, std::round(uiSize * RestScale()));
    const float rasterK = rasterPx / fpx;
    // The outline likewise: its width at the raster size, at least a pixel there (a floor of
    // one pixel at the shrunk size would become an outline as wide as the text at rasterPx).
    float outlinePx = 0.0f;
    if (outlineWidth > 0)
        outlinePx =
            (rasterPx == fpx ? std::max(1.0f, outlineWidth * scale) : std::max(1.0f, outlineWidth * rasterPx / uiSize)) / rasterK;

    // Three passes over the same glyph positions: shadow, outline, fill (back to front).
    auto pass = [&](float outline, const Vector2& offsetPx, const Color* fixed) {
        for (size_t li = 0; li < lines.size(); ++li) {
            const Line& l = lines[li];
            Vector2 inkMin{std::numeric_limits<float>::max()}, inkMax{std::numeric_limits<float>::lowest()};
            float x = col == 0   ? rect.x * scale
                      : col == 1 ? (rect.x * scale + (rect.width * scale - l.width) * 0.5f)
                                 : (rect.x + rect.width) * scale - l.width;
            float baseline = firstBaseline - lineH * li;
            for (size_t i = l.begin; i < l.end; ++i) {
                uint32_t cp = cs[i].codepoint;
                Font& cf = FontAt(f, i);
                if (i > l.begin && &FontAt(f, i - 1) == &cf) x += cf.Kerning(cs[i - 1].codepoint, cp, fpx);
                const Glyph* g = cf.GetGlyph(cp, rasterPx, outline * rasterK, atlas);
                if (g && g->w > 0) {
                    const float k = fpx / g->size;  // the glyph's size bucket to this label's size
                    Vector2 p0{(x + g->left * k + offsetPx.x) * inv, (baseline + (g->top - g->h) * k + offsetPx.y) * inv};
                    Vector2 p1{p0.x + g->w * k * inv, p0.y + g->h * k * inv};
                    Vector4 uv = atlas.Uv(g->x, g->y, g->w, g->h);
                    mesh.AddQuad(p0, p1, {uv.x, uv.y}, {uv.z, uv.w}, PackColor(fixed ? *fixed : cs[i].color));
                    inkMin = glm::min(inkMin, p0);
                    inkMax = glm::max(inkMax, p1);
                }
                x += cf.Advance(cp, fpx);
            }
            if (!fixed && inkMin.x <= inkMax.x) _inkLines.push_back(UiRect::MinMax(inkMin, inkMax));
        }
    };
    if (shadowColor.a > 0) {
        Color sc = shadowColor;
        pass(outlinePx, shadowOffset * scale, &sc);
    }
    if (outlinePx > 0.0f) {
        Color oc = outlineColor;
        pass(outlinePx, {0, 0}, &oc);
    }
    pass(0.0f, {0, 0}, nullptr);
    // Glyphs added above may have grown or emptied the atlas, moving earlier glyphs.
    if (atlas.Generation() != generation) _rebuildAgain = true;
}

// Each character's font: the label's own when it has the glyph, else the first fallback font
// (the language's first) that has it; with none, the label's own draws its missing-glyph box.
// A label whose own font lacks some of its CJK characters draws all of them with the fallback
// that has them, so kana and kanji of one sentence never come from two typefaces.
void Label::ResolveCharFonts(Font& primary) {
    const auto& cs = _chars;
    _charFonts.assign(cs.size(), nullptr);
    _missingGlyphs = 0;
    UiSystem* ui = System();
    auto fallbackFor = [&](uint32_t cp) -> Font* {
        if (!ui) return nullptr;
        for (const std::string& path : Strings::FallbackFonts())
            if (Font* fb = ui->GetFallbackFont(path); fb && fb->HasGlyph(cp)) return fb;
        return nullptr;
    };
    Font* cjk = nullptr;
    for (const RichChar& c : cs)
        if (BreaksAfter(c.codepoint) && !primary.HasGlyph(c.codepoint) && (cjk = fallbackFor(c.codepoint))) break;
    for (size_t i = 0; i < cs.size(); ++i) {
        const uint32_t cp = cs[i].codepoint;
        if (Invisible(cp)) continue;
        if (cjk && BreaksAfter(cp) && cjk->HasGlyph(cp)) {
            _charFonts[i] = cjk;
            continue;
        }
        if (primary.HasGlyph(cp)) continue;
        if (Font* found = fallbackFor(cp)) _charFonts[i] = found;
        else ++_missingGlyphs;
    }
}

float Label::PreferredWidth() {
    Font* f = ResolveFont();
    if (!f) return 0;
    if (_charsDirty) {
        _chars = RichText::Parse(text, color, richText);
        _charsDirty = false;
    }
    ResolveCharFonts(*f);
    float scale = PixelScale();
    std::vector<Line> lines;
    BreakLines(*f, ScaledFontSize() * scale, 1e30f, lines);
    float w = 0;
    for (const Line& l : lines) w = std::max(w, l.width);
    return w / scale;
}

float Label::PreferredHeight() {
    Font* f = ResolveFont();
    if (!f) return 0;
    if (_charsDirty) {
        _chars = RichText::Parse(text, color, richText);
        _charsDirty = false;
    }
    ResolveCharFonts(*f);
    float scale = PixelScale();
    std::vector<Line> lines;
    const float px = ScaledFontSize() * scale;
    BreakLines(*f, px, rectTransform()->Rect().width * scale, lines);
    return f->LineHeight(px) * lineSpacing * lines.size() / scale;
}

}  // namespace Engine
