#pragma once
// Tween shortcuts for the UI: anchored position, size, graphic colour and alpha, canvas group
// alpha, image fill and slider value. Each targets the component it animates, so it stops
// without a sound when that component is destroyed, and Tweens::Kill(component) finds it.
// A null component logs an error and gives an inactive handle.
#include "engine/core/Math.h"
#include "engine/tween/Tween.h"

namespace Engine {

class RectTransform;
class Graphic;
class CanvasGroup;
class Image;
class Slider;

Tween DOAnchorPos(RectTransform* rt, const Vector2& endValue, float duration);
Tween DOAnchorPosX(RectTransform* rt, float endValue, float duration);
Tween DOAnchorPosY(RectTransform* rt, float endValue, float duration);
Tween DOSizeDelta(RectTransform* rt, const Vector2& endValue, float duration);
// Images and labels.
Tween DOColor(Graphic* g, const Color& endValue, float duration);
Tween DOFade(Graphic* g, float endAlpha, float duration);
Tween DOFade(CanvasGroup* group, float endAlpha, float duration);
Tween DOFillAmount(Image* image, float endValue, float duration);
Tween DOValue(Slider* slider, float endValue, float duration);

}  // namespace Engine
