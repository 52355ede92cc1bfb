/*
 * Turns anchors, pivot, offset and size into a local rectangle and a Transform position. Most
 * setters only mark the layout dirty; a read such as Rect() climbs to the root through
 * EnsureLayout, then recomputes downwards wherever the dirty flag is set or the parent's version
 * has changed. A move made on the Transform is folded into the anchored position before a
 * recompute, so the layout does not overwrite it.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace Engine {

SLURP_COMPONENT(RectTransform, "RectTransform");

void RectTransform::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    Field(v, "anchorMin", anchorMin);
    Field(v, "anchorMax", anchorMax);
    Field(v, "pivot", pivot);
    Field(v, "anchoredPosition", anchoredPosition);
    Field(v, "sizeDelta", sizeDelta);
    // The visitor may have written the fields directly, past the setters.
    _dirty = true;
}

RectTransform* RequireRect(Component& c) {
    if (auto* rt = c.GetComponent<RectTransform>()) return rt;
    return c.gameObject()->AddComponent<RectTransform>();
}

Vector2 RectTransform::AnchoredPosition() const {
    SyncFromTransform();
    return anchoredPosition;
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    anchorMin = v;
    _dirty = true;
}
void RectTransform::SetAnchorMax(const Vector2& v) {
    anchorMax = v;
    _dirty = true;
}
void RectTransform::SetPivot(const Vector2& v) {
    pivot = v;
    _dirty = true;
}
void RectTransform::SetSizeDelta(const Vector2& v) {
    sizeDelta = v;
    _dirty = true;
}
void RectTransform::SetAnchors(const Vector2& mn, const Vector2& mx) {
    anchorMin = mn;
    anchorMax = mx;
    _dirty = true;
}

void RectTransform::SetAnchoredPosition(const Vector2& v) {
    // A pending move of the Transform is absorbed first; otherwise the next sync would add it on
    // top of the value set here.
    SyncFromTransform();
    anchoredPosition = v;
    _dirty = true;
}

void RectTransform::Stretch() {
    SyncFromTransform();
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    anchoredPosition = {0, 0};
    sizeDelta = {0, 0};
    _dirty = true;
}

void RectTransform::SetSizeWithCurrentAnchors(int axis, float size) {
    RectTransform* p = ParentRect();
    float parentSize = p ? (axis == 0 ? p->Rect().width : p->Rect().height) : 0.0f;
    // The anchors' span already supplies part of the size: with a parent 400 wide, anchors 0.25 to
    // 0.75 and a size of 300, sizeDelta becomes 300 - 200 = 100.
    sizeDelta[axis] = size - parentSize * (anchorMax[axis] - anchorMin[axis]);
    _dirty = true;
}

RectTransform* RectTransform::ParentRect() const {
    Transform* parent = transform()->Parent();
    // Looks up again only when the Transform's parent changed or the cached rectangle has died; a
    // parent without one is remembered as null.
    if (parent != _parentSeen || (parent && !_parentCache && _parentCache.IsSet())) {
        _parentSeen = parent;
        _parentCache = Ref<RectTransform>(parent ? parent->gameObject()->GetComponent<RectTransform>() : nullptr);
        _parentVersionSeen = 0;
        _dirty = true;
    }
    return _parentCache.Get();
}

// Someone moved the Transform itself (a screen-space placement, a tween): keep that move.
void RectTransform::SyncFromTransform() const {
    // Before the first layout there is no written position to compare with, so the Transform's
    // place is not taken for a move.
    if (!_written) return;
    Vector3 local = transform()->LocalPosition();
    Vector2 now{local.x, local.y};
    if (now != _writtenLocal) {
        const_cast<RectTransform*>(this)->anchoredPosition += now - _writtenLocal;
        _writtenLocal = now;
    }
}

bool RectTransform::EnsureLayout() const {
    if (RectTransform* parent = ParentRect()) parent->EnsureLayout();
    return EnsureLayoutUnderCurrentParent();
}

bool RectTransform::EnsureLayoutUnderCurrentParent() const {
    RectTransform* parent = ParentRect();
    uint32_t pv = parent ? parent->_version : 0;
    SyncFromTransform();
    // ParentRect() above can set _dirty, so this test must come after it.
    if (!_dirty && pv == _parentVersionSeen) return false;
    _parentVersionSeen = pv;
    Recompute();
    return true;
}

void RectTransform::Recompute() const {
    _dirty = false;
    // Relies on ParentRect() having refreshed the cache just before. Example: parent rectangle
    // (-200, -100, 400, 200), anchors 0 to 1, sizeDelta (-20, -20) and a centred pivot give size
    // (380, 180), pivot position (0, 0) and rectangle (-190, -90, 380, 180).
    RectTransform* parent = _parentCache.Get();
    UiRect pr = parent ? parent->_rect : UiRect{};
    Vector2 pmin = pr.Min(), psize = pr.Size();
    Vector2 amin = pmin + anchorMin * psize;
    Vector2 amax = pmin + anchorMax * psize;
    Vector2 size = (amax - amin) + sizeDelta;
    Vector2 pivotPos = amin + (amax - amin) * pivot + anchoredPosition;
    UiRect rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};

    Vector3 local = transform()->LocalPosition();
    bool moved = !_written || local.x != pivotPos.x || local.y != pivotPos.y;
    if (moved) transform()->SetLocalPosition({pivotPos.x, pivotPos.y, local.z});
    _written = true;
    _writtenLocal = pivotPos;
    // The version rises only on a real difference, so children are not recomputed for an identical
    // result.
    if (moved || !(rect == _rect)) {
        _rect = rect;
        _version = _version + 1;
    }
}

UiRect RectTransform::Rect() const {
    EnsureLayout();
    return _rect;
}

uint32_t RectTransform::LayoutVersion() const {
    EnsureLayout();
    return _version;
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    // Rect() comes first because laying out may write the local position the matrix depends on.
    UiRect r = Rect();
    const Matrix4& m = transform()->LocalToWorldMatrix();
    Vector2 c[4] = {{r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
    for (int i = 0; i < 4; ++i) out[i] = Vector3(m * Vector4(c[i], 0.0f, 1.0f));
}

UiRect RectTransform::WorldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    Vector2 mn{c[0]}, mx{c[0]};
    for (int i = 1; i < 4; ++i) {
        mn = glm::min(mn, Vector2(c[i]));
        mx = glm::max(mx, Vector2(c[i]));
    }
    return UiRect::MinMax(mn, mx);
}

Vector2 RectTransform::ScreenToLocal(const Vector2& p) const {
    EnsureLayout();
    Vector3 l = transform()->InverseTransformPoint({p.x, p.y, transform()->Position().z});
    return {l.x, l.y};
}

bool RectTransform::ContainsScreenPoint(const Vector2& p) const { return Rect().Contains(ScreenToLocal(p)); }

}  // namespace Engine
