#include "engine/ui/Label.h"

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
}  // namespace

const EnumInfo* EnumTraits<TextAnchor>::Info() {
    static const EnumInfo info{AnchorNames, AnchorValues, 9};
    return &info;
}

void Label::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    Field(v, "text", text);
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

void Label::SetText(std::string t) {
    if (t == text) return;
    text = std::move(t);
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
    if (!_font.value || _fontLoaded.value != font) {
        UiSystem* ui = System();
        _font = ui ? ui->GetFont(font) : nullptr;
        _fontLoaded = font;
    }
    return _font->get();
}

void Label::BreakLines(Font& f, float px, float maxWidth, std::vector<Line>& out) const {
    const auto& cs = _chars.value;
    out.clear();
    size_t begin = 0, lastSpace = SIZE_MAX;
    float pen = 0, widthAtSpace = 0;
    for (size_t i = 0; i < cs.size(); ++i) {
        uint32_t cp = cs[i].codepoint;
        if (cp == '\n') {
            out.push_back({begin, i, pen});
            begin = i + 1;
            pen = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        float adv = f.Advance(cp, px) + (i > begin ? f.Kerning(cs[i - 1].codepoint, cp, px) : 0.0f);
        if (wrap && i > begin && !IsSpace(cp) && pen + adv > maxWidth) {
            if (lastSpace != SIZE_MAX) {  // break at the last space, which is dropped
                out.push_back({begin, lastSpace, widthAtSpace});
                begin = lastSpace + 1;
                i = begin - 1;
            } else {  // one word longer than the line: break inside it
                out.push_back({begin, i, pen});
                begin = i;
                i = begin - 1;
            }
            pen = 0;
            lastSpace = SIZE_MAX;
            continue;
        }
        if (IsSpace(cp)) {
            lastSpace = i;
            widthAtSpace = pen;
        }
        pen += adv;
    }
    out.push_back({begin, cs.size(), pen});
}

bool Label::Fits(Font& f, float px, const UiRect& rect, float scale, std::vector<Line>& lines) const {
    BreakLines(f, px, rect.width * scale, lines);
    float h = f.LineHeight(px) * lineSpacing * lines.size();
    if (h > rect.height * scale + 0.5f) return false;
    if (!wrap)
        for (const Line& l : lines)
            if (l.width > rect.width * scale + 0.5f) return false;
    return true;
}

void Label::OnPopulateMesh(UiMesh& mesh, const UiRect& rect) {
    // Parsed on every rebuild: the label colour is the base of the markup's colours.
    _chars = RichText::Parse(text, color, richText);
    _charsDirty = false;
    Font* f = ResolveFont();
    if (!f || _chars->empty()) {
        _lineCount = 0;
        return;
    }
    float scale = PixelScale();
    std::vector<Line> lines;
    int size = std::max(1, fontSize);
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
    BreakLines(*f, static_cast<float>(px), rect.width * scale, lines);
    _resolvedSize = size;
    _lineCount = static_cast<int>(lines.size());
    Emit(mesh, *f, px, rect, scale, lines);
}

void Label::Emit(UiMesh& mesh, Font& f, int px, const UiRect& rect, float scale, const std::vector<Line>& lines) {
    UiAtlas& atlas = System()->Atlas();
    uint32_t generation = atlas.Generation();
    const auto& cs = _chars.value;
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
    const float uiSize = static_cast<float>(std::max(1, _resolvedSize.value));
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
            float x = col == 0   ? rect.x * scale
                      : col == 1 ? (rect.x * scale + (rect.width * scale - l.width) * 0.5f)
                                 : (rect.x + rect.width) * scale - l.width;
            float baseline = firstBaseline - lineH * li;
            for (size_t i = l.begin; i < l.end; ++i) {
                uint32_t cp = cs[i].codepoint;
                if (i > l.begin) x += f.Kerning(cs[i - 1].codepoint, cp, fpx);
                const Glyph* g = f.GetGlyph(cp, rasterPx, outline * rasterK, atlas);
                if (g && g->w > 0) {
                    const float k = fpx / g->size;  // the glyph's size bucket to this label's size
                    Vector2 p0{(x + g->left * k + offsetPx.x) * inv, (baseline + (g->top - g->h) * k + offsetPx.y) * inv};
                    Vector2 p1{p0.x + g->w * k * inv, p0.y + g->h * k * inv};
                    Vector4 uv = atlas.Uv(g->x, g->y, g->w, g->h);
                    mesh.AddQuad(p0, p1, {uv.x, uv.y}, {uv.z, uv.w}, PackColor(fixed ? *fixed : cs[i].color));
                }
                x += f.Advance(cp, fpx);
            }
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

float Label::PreferredWidth() {
    Font* f = ResolveFont();
    if (!f) return 0;
    if (_charsDirty.value) {
        _chars = RichText::Parse(text, color, richText);
        _charsDirty = false;
    }
    float scale = PixelScale();
    std::vector<Line> lines;
    BreakLines(*f, fontSize * scale, 1e30f, lines);
    float w = 0;
    for (const Line& l : lines) w = std::max(w, l.width);
    return w / scale;
}

float Label::PreferredHeight() {
    Font* f = ResolveFont();
    if (!f) return 0;
    float scale = PixelScale();
    std::vector<Line> lines;
    BreakLines(*f, fontSize * scale, rectTransform()->Rect().width * scale, lines);
    return f->LineHeight(fontSize * scale) * lineSpacing * lines.size() / scale;
}

}  // namespace Engine
