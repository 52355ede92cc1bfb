/*
 * Maps a value between two limits to anchors of a fill and a handle, and maps pointer positions
 * back to a value. Changes through the setters and the pointer end in Set, which clamps, stores,
 * redraws and then notifies. Press state and tint come from Selectable, whose handlers are called
 * first.
 */
#include "engine/ui/Slider.h"

#include "engine/core/GameObject.h"

namespace Engine {

SLURP_COMPONENT(Slider, "Slider");

namespace {
const char* const DirNames[] = {"LeftToRight", "RightToLeft", "BottomToTop", "TopToBottom"};
const int DirValues[] = {0, 1, 2, 3};
}  // namespace

const EnumInfo* EnumTraits<SliderDirection>::Info() {
    static const EnumInfo info{DirNames, DirValues, 4};
    return &info;
}

void Slider::VisitFields(FieldVisitor& v) {
    Selectable::VisitFields(v);
    Field(v, "fillRect", fillRect);
    Field(v, "handleRect", handleRect);
    Field(v, "direction", direction);
    Field(v, "minValue", minValue);
    Field(v, "maxValue", maxValue);
    Field(v, "wholeNumbers", wholeNumbers);
    Field(v, "value", value);
}

float Slider::ClampValue(float v) const {
    // Sorting the limits lets minValue be larger than maxValue.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = Mathf::Clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
    v = ClampValue(v);
    bool changed = v != value;
    value = v;
    // Runs even for an unchanged value, since a new limit moves the fill: value 4 in 0..10 sits at
    // 0.4, but in 2..10 at 0.25.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }
void Slider::SetMinValue(float v) {
    minValue = v;
    Set(value, true);
}
void Slider::SetMaxValue(float v) {
    maxValue = v;
    Set(value, true);
}

// Equal limits have no span to divide by, so the result is 0.
float Slider::NormalizedValue() const { return minValue == maxValue ? 0.0f : Mathf::InverseLerp(minValue, maxValue, value); }
void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minValue, maxValue, t)); }

void Slider::UpdateVisuals() {
    float t = NormalizedValue();
    int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    bool reverse = direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom;
    if (RectTransform* fill = fillRect.Get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        // Reversed directions grow from the far end: at t 0.3 the fill spans 0.7 to 1 and the
        // handle sits at 0.7.
        if (reverse) mn[axis] = 1 - t;
        else mx[axis] = t;
        fill->SetAnchors(mn, mx);
    }
    if (RectTransform* handle = handleRect.Get()) {
        Vector2 mn{0, 0}, mx{1, 1};
        mn[axis] = mx[axis] = reverse ? 1 - t : t;
        handle->SetAnchors(mn, mx);
    }
}

// The value under a finger: along the fill's parent (the fill area), else the slider itself.
void Slider::SetFromPointer(const Vector2& screen) {
    RectTransform* area = RequireRect(*this);
    // The parent is measured because the fill's own rectangle changes with the value.
    if (RectTransform* fill = fillRect.Get(); fill && fill->ParentRect()) area = fill->ParentRect();
    else if (RectTransform* h = handleRect.Get(); h && h->ParentRect()) area = h->ParentRect();
    Vector2 local = area->ScreenToLocal(screen);
    UiRect r = area->Rect();
    int axis = direction == SliderDirection::LeftToRight || direction == SliderDirection::RightToLeft ? 0 : 1;
    float t = Mathf::InverseLerp(r.Min()[axis], r.Max()[axis], local[axis]);
    // A finger a quarter of the way along the axis means 0.75 when reversed.
    if (direction == SliderDirection::RightToLeft || direction == SliderDirection::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    // Checked again because the base handler returns nothing to say whether it accepted the press.
    if (IsInteractable()) SetFromPointer(e.position);
}

// Without a threshold, the value follows small finger movements too.
void Slider::OnInitializePotentialDrag(PointerEventData& e) { e.useDragThreshold = false; }

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e.position);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings a loaded value into range without notifying listeners.
    value = ClampValue(value);
    UpdateVisuals();
}

}  // namespace Engine
