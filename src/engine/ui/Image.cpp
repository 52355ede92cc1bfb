/*
 * Turns an image's settings into textured triangles. OnPopulateMesh() emits an optional shadow,
 * then builds a list of quads for the plain, procedural, 9-sliced or sprite case, and finally
 * emits them whole or cut by the fill. Horizontal and vertical fills clip that list, while a
 * radial fill ignores it and builds its own triangle fan. The texture coordinates belong to
 * whichever texture MainTexture() returns, so both methods must agree on when the sprite is used.
 * Setters mark the mesh dirty and the rebuild happens later.
 */
#include "engine/ui/Image.h"

#include <vector>

#include "engine/ui/UiSystem.h"

namespace Engine {

SLURP_COMPONENT(Image, "Image");

namespace {
// Each name array runs parallel to its value array, and the values follow the enumerators' order
// in the header. A new kind needs an entry in both arrays and a higher count in the matching
// Info().
const char* const TypeNames[] = {"Simple", "Sliced", "Filled"};
const int TypeValues[] = {0, 1, 2};
const char* const FillNames[] = {"Horizontal", "Vertical", "Radial360"};
const int FillValues[] = {0, 1, 2};
const char* const ShapeNames[] = {"None", "RoundedRect", "Circle"};
const int ShapeValues[] = {0, 1, 2};

// One textured axis-aligned quad, before clipping by a fill.
struct Quad {
    Vector2 p0, p1, uv0, uv1;
};

// The 9-slice quads of `r`: `b` are the insets in UI units (left, bottom, right, top) and
// `ub` the same insets in texture coordinates.
void SliceQuads(const UiRect& r, Vector4 b, const Vector4& uv, Vector4 ub, std::vector<Quad>& out) {
    // Corners too big for the rectangle shrink together so the shape stays round.
    float sx = b.x + b.z > r.width && b.x + b.z > 0 ? r.width / (b.x + b.z) : 1.0f;
    float sy = b.y + b.w > r.height && b.y + b.w > 0 ? r.height / (b.y + b.w) : 1.0f;
    // One factor for both axes: corners of 24 in a rectangle 32 wide and 100 high give sx = 32 /
    // 48, so all insets shrink to 16. The texture insets stay as they are, so the whole corner
    // picture is squeezed in rather than cut.
    float s = std::min(sx, sy);
    b *= s;
    float xs[4] = {r.x, r.x + b.x, r.x + r.width - b.z, r.x + r.width};
    float ys[4] = {r.y, r.y + b.y, r.y + r.height - b.w, r.y + r.height};
    float us[4] = {uv.x, uv.x + ub.x, uv.z - ub.z, uv.z};
    // The v coordinate falls as y rises: uv.y belongs to the bottom edge and uv.w to the top,
    // hence the opposite signs to the u row.
    float vs[4] = {uv.y, uv.y - ub.y, uv.w + ub.w, uv.w};
    for (int j = 0; j < 3; ++j)
        for (int i = 0; i < 3; ++i) {
            // Insets of zero, or corners that meet in the middle, leave empty columns or rows that
            // need no quad.
            if (xs[i + 1] - xs[i] <= 0 || ys[j + 1] - ys[j] <= 0) continue;
            out.push_back({{xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]}});
        }
}

// Cuts quads to x <= maxX (axis 0) or y <= maxY (axis 1), interpolating texture coordinates.
void ClipQuads(std::vector<Quad>& quads, int axis, float limit) {
    std::vector<Quad> kept;
    for (Quad q : quads) {
        float a = q.p0[axis], b = q.p1[axis];
        // Quads starting at or beyond the limit vanish. Those that go on to be cut have a < limit
        // < b, so the division below never meets a zero width.
        if (a >= limit) continue;
        if (b > limit) {
            // A quad from 0 to 100 with a limit of 25 gives t = 0.25 and keeps the first quarter
            // of its texture span, so the picture is cut, not squashed.
            float t = (limit - a) / (b - a);
            q.uv1[axis] = q.uv0[axis] + (q.uv1[axis] - q.uv0[axis]) * t;
            q.p1[axis] = limit;
        }
        kept.push_back(q);
    }
    quads.swap(kept);
}

// Where a ray from the centre at `deg` (clockwise from straight up) leaves the rectangle.
Vector2 PerimeterPoint(const UiRect& r, float deg) {
    float a = deg * Mathf::Deg2Rad;
    Vector2 d{std::sin(a), std::cos(a)};
    Vector2 half = r.Size() * 0.5f;
    float tx = std::fabs(d.x) > 1e-6f ? half.x / std::fabs(d.x) : 1e30f;
    float ty = std::fabs(d.y) > 1e-6f ? half.y / std::fabs(d.y) : 1e30f;
    // The nearer of the two edge distances wins. In a 200 by 100 rectangle at 45 degrees, tx is
    // about 141 and ty about 71, so the ray leaves through the top edge, 50 right of and 50 above
    // the centre. The huge fallback rules out an edge the ray runs parallel to.
    return r.Center() + d * std::min(tx, ty);
}
}  // namespace

const EnumInfo* EnumTraits<ImageType>::Info() {
    static const EnumInfo info{TypeNames, TypeValues, 3};
    return &info;
}
const EnumInfo* EnumTraits<FillMethod>::Info() {
    static const EnumInfo info{FillNames, FillValues, 3};
    return &info;
}
const EnumInfo* EnumTraits<ImageShape>::Info() {
    static const EnumInfo info{ShapeNames, ShapeValues, 3};
    return &info;
}

void Image::VisitFields(FieldVisitor& v) {
    Graphic::VisitFields(v);
    Field(v, "sprite", sprite);
    // "type" names the component in templates, so the image kind is authored as "imageType".
    Field(v, "imageType", type);
    Field(v, "shape", shape);
    Field(v, "cornerRadius", cornerRadius);
    Field(v, "fillMethod", fillMethod);
    Field(v, "fillAmount", fillAmount);
    Field(v, "fillClockwise", fillClockwise);
    Field(v, "shadowColor", shadowColor);
    Field(v, "shadowOffset", shadowOffset);
    Field(v, "shadowSize", shadowSize);
}

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    sprite = std::move(s);
    SetVerticesDirty();
}

void Image::SetFillAmount(float f) {
    // Clamped before the comparison, so asking for 1.5 on a full image changes nothing and costs
    // no rebuild.
    f = Mathf::Clamp01(f);
    if (f == fillAmount) return;
    fillAmount = f;
    SetVerticesDirty();
}

void Image::SetShape(ImageShape s, float radius) {
    shape = s;
    cornerRadius = radius;
    SetVerticesDirty();
}

void Image::SetShadow(const Color& c, const Vector2& offset, float size) {
    shadowColor = c;
    shadowOffset = offset;
    shadowSize = size;
    SetVerticesDirty();
}

const Texture* Image::MainTexture() const {
    // Must stay the same test as `procedural` in OnPopulateMesh(), or coordinates for one texture
    // would sample the other.
    if (sprite && sprite->texture) return sprite->texture.get();
    return Graphic::MainTexture();
}

static void EmitQuads(UiMesh& mesh, const std::vector<Quad>& quads, uint32_t color) {
    for (const Quad& q : quads) mesh.AddQuad(q.p0, q.p1, q.uv0, q.uv1, color);
}

// Converts border pixels to fractions of the texture: 32 pixels of a 128 pixel width become 0.25.
// The sprite must have a texture.
static Vector4 TexInsets(const Sprite& s) {
    float tw = static_cast<float>(s.texture->Width()), th = static_cast<float>(s.texture->Height());
    return {s.border.x / tw, s.border.y / th, s.border.z / tw, s.border.w / th};
}

void Image::OnPopulateMesh(UiMesh& mesh, const UiRect& rect) {
    UiSystem* ui = System();
    if (!ui) return;
    UiAtlas& atlas = ui->Atlas();
    const bool procedural = !(sprite && sprite->texture);
    const float halfMin = std::min(rect.width, rect.height) * 0.5f;
    // Radii stop at half the shorter side, so in a 300 by 100 rectangle a radius of 80 becomes 50.
    // Circle uses that limit directly, giving a true circle only when the rectangle is square.
    const float corner = shape == ImageShape::Circle ? halfMin : std::min(cornerRadius, halfMin);

    // Soft shadow under procedural shapes: the blurred disc sliced around an enlarged rect.
    if (procedural && shape != ImageShape::None && shadowColor.a > 0.0f) {
        const Sprite& sh = *atlas.Shadow();
        UiRect sr{rect.x - shadowSize + shadowOffset.x, rect.y - shadowSize + shadowOffset.y, rect.width + 2 * shadowSize,
                  rect.height + 2 * shadowSize};
        // The slice covers the shape's corner plus the spread: corner 20 and shadowSize 18 make
        // slices of 38. Being emitted first, the shadow lies under the shape.
        float c = corner + shadowSize;
        std::vector<Quad> quads;
        SliceQuads(sr, Vector4(c), sh.Uv(), TexInsets(sh), quads);
        EmitQuads(mesh, quads, PackColor(shadowColor));
    }

    std::vector<Quad> quads;
    const uint32_t col = PackColor(color);
    if (procedural && shape == ImageShape::None) {
        // Both corners share one coordinate, so the quad samples a single point of the atlas.
        Vector2 w = atlas.WhiteUv();
        quads.push_back({rect.Min(), rect.Max(), w, w});
    } else if (procedural) {
        const Sprite& rs = *atlas.Rounded();
        SliceQuads(rect, Vector4(corner), rs.Uv(), TexInsets(rs), quads);
    } else if (type == ImageType::Sliced && sprite->HasBorder()) {
        // Dividing by pixelsPerUnit brings the border from pixels to UI units, so 64 pixels at 2
        // per unit take 32 units. The floor avoids division by zero.
        SliceQuads(rect, sprite->border / std::max(sprite->pixelsPerUnit, 1e-4f), sprite->Uv(), TexInsets(*sprite), quads);
    } else {
        Vector4 uv = sprite->Uv();
        quads.push_back({rect.Min(), rect.Max(), {uv.x, uv.y}, {uv.z, uv.w}});
    }

    if (type != ImageType::Filled || fillAmount >= 1.0f) {
        EmitQuads(mesh, quads, col);
        return;
    }
    if (fillAmount <= 0.0f) return;
    if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
        int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
        ClipQuads(quads, axis, rect.Min()[axis] + rect.Size()[axis] * fillAmount);
        EmitQuads(mesh, quads, col);
        return;
    }
    // Radial 360 from the top: a fan around the centre through the rectangle's perimeter.
    // Texture coordinates follow the position linearly over the whole shape's region.
    Vector4 uv = procedural ? (shape == ImageShape::None ? Vector4(atlas.WhiteUv(), atlas.WhiteUv()) : atlas.Rounded()->Uv())
                            : sprite->Uv();
    auto uvAt = [&](Vector2 p) {
        Vector2 t = (p - rect.Min()) / glm::max(rect.Size(), Vector2(1e-6f));
        return Vector2(uv.x + (uv.z - uv.x) * t.x, uv.y + (uv.w - uv.y) * t.y);
    };
    float end = fillAmount * 360.0f;
    // Measured clockwise from straight up, so a 200 by 100 rectangle has this corner at about 63.4
    // degrees and a square at 45.
    float cornerDeg = std::atan2(rect.width, rect.height) * Mathf::Rad2Deg;  // the top-right corner
    std::vector<float> angles{0.0f};
    // Corners inside the sweep become fan points, otherwise a triangle would cut straight across
    // them. A square filled to 0.5 gets 0, 45, 135 and 180, hence three triangles. The list stays
    // in rising order.
    for (float c : {cornerDeg, 180.0f - cornerDeg, 180.0f + cornerDeg, 360.0f - cornerDeg})
        if (c < end) angles.push_back(c);
    angles.push_back(end);
    uint32_t centre = mesh.AddVertex(rect.Center(), uvAt(rect.Center()), col);
    uint32_t prev = 0;
    for (size_t i = 0; i < angles.size(); ++i) {
        float a = fillClockwise ? angles[i] : -angles[i];
        Vector2 p = PerimeterPoint(rect, a);
        uint32_t idx = mesh.AddVertex(p, uvAt(p), col);
        // Negated angles mirror the fan, so the last two vertices swap to keep the same winding in
        // both directions.
        if (i > 0) fillClockwise ? mesh.AddTriangle(centre, prev, idx) : mesh.AddTriangle(centre, idx, prev);
        prev = idx;
    }
}

}  // namespace Engine
