/*
 * Builds a graphic's triangles in two cached stages: OnPopulateMesh fills a mesh in the
 * rectangle's own units, then WorldMesh moves those vertices through the transform into screen
 * pixels. Setters just mark the mesh dirty; the work waits until WorldMesh is called, where stored
 * version numbers decide which stage must run again. WorldBounds is refreshed by that same call,
 * so ask for WorldMesh first.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

void Graphic::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Field(v, "color", color);
    Field(v, "raycastTarget", raycastTarget);
    // A visitor may write the fields directly, bypassing SetColor, so the mesh is assumed stale.
    _meshDirty = true;
}

void Graphic::SetColor(const Color& c) {
    if (c == color) return;
    color = c;
    _meshDirty = true;
}

void Graphic::SetAlpha(float a) {
    Color c = color;
    c.a = a;
    SetColor(c);
}

RectTransform* Graphic::rectTransform() const { return RequireRect(*const_cast<Graphic*>(this)); }

UiSystem* Graphic::System() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->GetSystem<UiSystem>() : nullptr;
}

const Texture* Graphic::MainTexture() const {
    UiSystem* ui = System();
    return ui ? ui->Atlas().GetTexture() : nullptr;
}

float Graphic::PixelScale() const {
    float s = transform()->LossyScale().x;
    // A scale of zero or below, as when a pop-up starts from nothing, counts as 1 so mesh builders
    // never get a useless pixel size.
    return s > 1e-4f ? s : 1.0f;
}

void Graphic::OnEnable() {
    rectTransform()->SetAttachedGraphic(this);
    _meshDirty = true;
}

void Graphic::OnDisable() {
    // Detaches only itself: another graphic may have taken the slot on this rectangle since.
    if (auto* rt = GetComponent<RectTransform>(); rt && rt->AttachedGraphic() == this) rt->SetAttachedGraphic(nullptr);
}

const UiMesh& Graphic::LocalMesh() {
    RectTransform* rt = rectTransform();
    uint32_t layout = rt->LayoutVersion();
    UiSystem* ui = System();
    uint32_t atlas = ui ? ui->Atlas().Generation() : 0;
    float scale = PixelScale();
    if (_meshDirty || layout != _layoutSeen || atlas != _atlasSeen || scale != _scaleSeen) {
        // A build can make the atlas change, leaving texture coordinates written earlier in that
        // build stale; a second pass redoes them. The cap of two stops a mesh that disturbs the
        // atlas every time from looping forever.
        for (int attempt = 0; attempt < 2; ++attempt) {
            _rebuildAgain = false;
            _local.Clear();
            OnPopulateMesh(_local, rt->Rect());
            if (!_rebuildAgain) break;
        }
        _meshDirty = false;
        _layoutSeen = layout;
        // Read again rather than reusing `atlas`: the build may have raised the generation itself,
        // and the old number would force another rebuild on the next call.
        _atlasSeen = ui ? ui->Atlas().Generation() : 0;
        _scaleSeen = scale;
        _localBuilds = _localBuilds + 1;
    }
    return _local;
}

const UiMesh& Graphic::WorldMesh() {
    const UiMesh& local = LocalMesh();
    uint32_t wv = transform()->WorldVersion();
    // _worldBuiltFrom starts at the largest value, so the first call cannot match and always
    // builds.
    if (wv == _worldVersionSeen && _worldBuiltFrom == _localBuilds) return _world;
    const Matrix4& m = transform()->LocalToWorldMatrix();
    _world.vertices.resize(local.vertices.size());
    Vector2 mn{1e30f}, mx{-1e30f};
    for (size_t i = 0; i < local.vertices.size(); ++i) {
        const UiVertex& lv = local.vertices[i];
        // Matrices are indexed column first, so m[3] holds the translation. Local z is taken as 0.
        Vector2 p{m[0][0] * lv.position.x + m[1][0] * lv.position.y + m[3][0],
                  m[0][1] * lv.position.x + m[1][1] * lv.position.y + m[3][1]};
        _world.vertices[i] = {p, lv.uv, lv.color};
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    _world.indices = local.indices;
    // With no vertices mn and mx still hold their inverted start values, so an empty rectangle is
    // stored instead.
    _worldBounds = local.vertices.empty() ? UiRect{} : UiRect::MinMax(mn, mx);
    _worldVersionSeen = wv;
    _worldBuiltFrom = _localBuilds;
    ++_worldBuilds;
    return _world;
}

bool Graphic::Raycast(const Vector2& screenPoint) const { return rectTransform()->ContainsScreenPoint(screenPoint); }

}  // namespace Engine
