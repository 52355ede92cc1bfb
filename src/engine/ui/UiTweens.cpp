/*
 * Builds tweens that animate UI components through their own getters and setters. Each builder
 * first rejects a null component, then passes Tweens::To the component as the tween's target, a
 * getter for the start side, a setter for each new value, the end value and the duration. No state
 * is kept here; the returned handle is the caller's only link to the running tween.
 */
#include "engine/ui/UiTweens.h"

#include "engine/core/Log.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"

namespace Engine {

namespace {
// Returns true when the caller must give up, so each builder can leave with an empty Tween before
// its lambdas capture the pointer. The log line starts with the builder's name, as in "DOFade:
// null target".
bool Missing(const void* p, const char* what) {
    if (p) return false;
    Log::Error(std::string(what) + ": null target");
    return true;
}
}  // namespace

Tween DOAnchorPos(RectTransform* rt, const Vector2& end, float duration) {
    if (Missing(rt, "DOAnchorPos")) return Tween();
    return Tweens::To(
        rt, [rt] { return rt->AnchoredPosition(); }, [rt](const Vector2& v) { rt->SetAnchoredPosition(v); }, end, duration);
}

Tween DOAnchorPosX(RectTransform* rt, float end, float duration) {
    if (Missing(rt, "DOAnchorPosX")) return Tween();
    return Tweens::To(
        rt, [rt] { return rt->AnchoredPosition().x; },
        [rt](float x) {
            // Y is read again at each update instead of being captured at the start, so a
            // DOAnchorPosY on the same rect can run at the same time without either undoing the
            // other.
            rt->SetAnchoredPosition({x, rt->AnchoredPosition().y});
        },
        end, duration);
}

Tween DOAnchorPosY(RectTransform* rt, float end, float duration) {
    if (Missing(rt, "DOAnchorPosY")) return Tween();
    return Tweens::To(
        rt, [rt] { return rt->AnchoredPosition().y; },
        [rt](float y) {
            rt->SetAnchoredPosition({rt->AnchoredPosition().x, y});
        },
        end, duration);
}

Tween DOSizeDelta(RectTransform* rt, const Vector2& end, float duration) {
    if (Missing(rt, "DOSizeDelta")) return Tween();
    return Tweens::To(
        rt, [rt] { return rt->SizeDelta(); }, [rt](const Vector2& v) { rt->SetSizeDelta(v); }, end, duration);
}

Tween DOColor(Graphic* g, const Color& end, float duration) {
    if (Missing(g, "DOColor")) return Tween();
    return Tweens::To(
        g, [g] { return g->GetColor(); }, [g](const Color& c) { g->SetColor(c); }, end, duration);
}

Tween DOFade(Graphic* g, float end, float duration) {
    if (Missing(g, "DOFade")) return Tween();
    return Tweens::To(
        g, [g] { return g->Alpha(); }, [g](float a) { g->SetAlpha(a); }, end, duration);
}

// A bare nullptr argument does not compile, because it fits both DOFade overloads equally well; a
// typed null pointer picks one and reaches the check.
Tween DOFade(CanvasGroup* group, float end, float duration) {
    if (Missing(group, "DOFade")) return Tween();
    return Tweens::To(
        group, [group] { return group->Alpha(); }, [group](float a) { group->SetAlpha(a); }, end, duration);
}

Tween DOFillAmount(Image* image, float end, float duration) {
    if (Missing(image, "DOFillAmount")) return Tween();
    return Tweens::To(
        image, [image] { return image->FillAmount(); }, [image](float f) { image->SetFillAmount(f); }, end, duration);
}

Tween DOValue(Slider* slider, float end, float duration) {
    if (Missing(slider, "DOValue")) return Tween();
    return Tweens::To(
        slider, [slider] { return slider->Value(); }, [slider](float v) { slider->SetValue(v); }, end, duration);
}

}  // namespace Engine
