#pragma once
// A scroll view: `content` moves inside `viewport` (this object when not set) by dragging,
// horizontally and/or vertically, keeps moving after release (inertia, decelerating by
// `decelerationRate` per second) and springs back within `elasticity` seconds when pulled past
// its ends. The four drag handlers are virtual so a nested scroll view can pass drags in its
// locked direction to the views around it.
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Signal.h"

namespace Engine {

enum class MovementType { Unrestricted, Elastic, Clamped };
template <>
struct EnumTraits<MovementType> {
    static const EnumInfo* Info();
};

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler {
public:
    ScrollRect() = default;

    Ref<RectTransform> content;
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;  // seconds to spring back
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second
    float scrollSensitivity = 90.0f;  // UI units one mouse wheel notch moves the content
    void VisitFields(FieldVisitor& v) override;

    Signal<Vector2> onValueChanged;  // normalized position

    bool Horizontal() const { return horizontal; }
    bool Vertical() const { return vertical; }
    Vector2 Velocity() const { return _velocity; }
    void SetVelocity(const Vector2& v) { _velocity = v; }
    void StopMovement() { _velocity = Vector2(0); }
    bool IsDragging() const { return _dragging; }
    // 0..1 per axis: (0, 0) shows the content's lower-left end, (1, 1) its upper-right end.
    Vector2 NormalizedPosition();
    void SetNormalizedPosition(const Vector2& p);

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* View() const;
    // Content and view bounds in the content's parent units.
    void Bounds(UiRect& contentBounds, UiRect& viewBounds) const;
    // How far the content must move to be back within its limits (per scrolling axis).
    Vector2 Offset(const Vector2& delta) const;
    void SetContentPosition(Vector2 p);
    // The mouse wheel over the view moves the content, within its ends.
    void ApplyWheel();
    float UnitsPerPixel() const;

    Vector2 _velocity{};
    bool _dragging{};
    Vector2 _pointerStart{};
    Vector2 _contentStart{};
    Vector2 _prevPosition{};
    Vector2 _springVelocity{};
};

}  // namespace Engine
