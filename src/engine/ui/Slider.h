#pragma once
// A value between `minValue` and `maxValue` (always clamped, whole numbers optional), shown by
// stretching `fillRect` from the start to the value and placing `handleRect` there. Dragging
// or pressing on it sets the value while interactable; `onValueChanged` hears every change.
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace Engine {

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
template <>
struct EnumTraits<SliderDirection> {
    static const EnumInfo* Info();
};

class Slider : public Selectable, public IInitializePotentialDragHandler, public IDragHandler {
public:
    // Sliders do not shrink under the finger: that would move the value being dragged.
    Slider() { pressedScale = 1.0f; }

    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    float value = 0.0f;
    void VisitFields(FieldVisitor& v) override;

    Signal<float> onValueChanged;

    float Value() const { return value; }
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    float MinValue() const { return minValue; }
    float MaxValue() const { return maxValue; }
    // Changing the range re-clamps the value (listeners hear it if it moved).
    void SetMinValue(float v);
    void SetMaxValue(float v);
    // 0..1 along the range (0 when the range is empty).
    float NormalizedValue() const;
    void SetNormalizedValue(float t);

    void OnPointerDown(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEnable() override;

private:
    float ClampValue(float v) const;
    void Set(float v, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const Vector2& screen);
};

}  // namespace Engine
