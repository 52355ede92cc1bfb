#pragma once
// The UI rectangle of a scene object, kept beside its Transform.
//
// Every GameObject has the engine's Transform; a UI object adds this component, which holds the
// anchors, pivot, anchored position and size delta, and writes the Transform's local position
// (x, y: the pivot, in the parent rectangle's units) when it lays itself out. Under a Canvas the
// world coordinates are therefore screen pixels (origin bottom-left) and a UI object's
// transform()->Position() is its screen position.
//
// Layout is pulled on demand: Rect(), WorldRect() and the UI system each frame recompute a
// rectangle only when it or one of its ancestors changed. Moving the Transform directly
// (SetPosition in screen pixels, a tween of the local position) is honoured: the anchored
// position follows the move at the next read.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/UiRect.h"

namespace Engine {

class Graphic;
class CanvasGroup;
class Mask;

class RectTransform final : public Component {
public:
    static constexpr int ExecutionOrder = -500;  // lays out before widgets read their rectangles

    // --- authored ---------------------------------------------------------------------------
    Vector2 anchorMin{0.5f, 0.5f};  // 0..1 of the parent rectangle
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};          // 0..1 of its own rectangle
    Vector2 anchoredPosition{0.0f};     // pivot offset from the anchor reference point, parent units
    Vector2 sizeDelta{100.0f, 100.0f};  // size minus the anchors' span, parent units

    void VisitFields(FieldVisitor& v) override;

    // --- properties -------------------------------------------------------------------------
    Vector2 AnchorMin() const { return anchorMin; }
    Vector2 AnchorMax() const { return anchorMax; }
    Vector2 Pivot() const { return pivot; }
    Vector2 AnchoredPosition() const;
    Vector2 SizeDelta() const { return sizeDelta; }
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetPivot(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);
    void SetSizeDelta(const Vector2& v);
    // Anchors both corners at `anchor` (e.g. top centre (0.5, 1)).
    void SetAnchors(const Vector2& min, const Vector2& max);
    // Fills the parent: anchors 0..1, zero offsets.
    void Stretch();
    // Sets the size along one axis (0 = x, 1 = y) keeping the anchors.
    void SetSizeWithCurrentAnchors(int axis, float size);

    // Its own rectangle in local units, relative to the pivot (x, y is the lower-left corner).
    UiRect Rect() const;
    UiRect GetRect() const { return Rect(); }
    // Corners in world space (screen pixels under a canvas): lower-left, upper-left,
    // upper-right, lower-right.
    void GetWorldCorners(Vector3 out[4]) const;
    // The screen-axis bounding box of the world corners.
    UiRect WorldRect() const;
    // Whether a screen point lies inside the rotated/scaled rectangle.
    bool ContainsScreenPoint(const Vector2& p) const;
    // A screen point in this rectangle's local units (relative to the pivot).
    Vector2 ScreenToLocal(const Vector2& p) const;

    // Changes whenever the rectangle (size or place in the parent) is recomputed with a
    // different result; graphics rebuild their meshes on a new version.
    uint32_t LayoutVersion() const;
    void MarkLayoutDirty() { _dirty = true; }

    // The nearest RectTransform above (null at a canvas root or outside any UI tree).
    RectTransform* ParentRect() const;

    // Sibling components the UI system needs every frame; kept by those components.
    Graphic* AttachedGraphic() const { return _graphic; }
    CanvasGroup* AttachedGroup() const { return _group; }
    Mask* AttachedMask() const { return _mask; }
    void SetAttachedGraphic(Graphic* g) { _graphic = g; }
    void SetAttachedGroup(CanvasGroup* g) { _group = g; }
    void SetAttachedMask(Mask* m) { _mask = m; }

    // Lays out at once, so that later moves of the Transform are told apart from the layout.
    void Awake() override { EnsureLayout(); }

    // Recomputes now if anything above or here changed. Returns true when it did.
    bool EnsureLayout() const;
    // The same when the caller has just laid out the parent (a walk from the root down): the
    // parent is not asked again, so a walk costs one check per node instead of one per ancestor.
    bool EnsureLayoutUnderCurrentParent() const;

private:
    void SyncFromTransform() const;
    void Recompute() const;

    mutable bool _dirty{true};
    mutable UiRect _rect{};
    mutable uint32_t _version{1};
    mutable uint32_t _parentVersionSeen{};
    mutable const void* _parentSeen{};
    mutable Ref<RectTransform> _parentCache{};
    mutable bool _written{};
    mutable Vector2 _writtenLocal{};
    Graphic* _graphic{};
    CanvasGroup* _group{};
    Mask* _mask{};
};

// The RectTransform of an object, added when missing (UI components need one).
RectTransform* RequireRect(Component& c);

}  // namespace Engine
