/*
 * Compares the safe area and screen size with the last ones seen, on enable and on each update,
 * and re-anchors the rectangle only when either differs.
 */
#include "engine/ui/SafeAreaFitter.h"

#include "engine/core/GameObject.h"
#include "engine/core/Screen.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

SLURP_COMPONENT(SafeAreaFitter, "SafeAreaFitter");

Vector4 SafeAreaFitter::AnchorsFor(const Vector4& a, int w, int h) {
    // A screen without a size gets full-parent anchors, which avoids dividing by zero.
    if (w <= 0 || h <= 0) return {0, 0, 1, 1};
    float fw = static_cast<float>(w), fh = static_cast<float>(h);
    // The area is x, y, width, height: (0, 60, 1000, 1820) on a 1000 by 2000 screen gives (0,
    // 0.03, 1, 0.94).
    return {a.x / fw, a.y / fh, (a.x + a.z) / fw, (a.y + a.w) / fh};
}

void SafeAreaFitter::Fit(RectTransform& rt, const Vector4& area, int w, int h) {
    Vector4 an = AnchorsFor(area, w, h);
    rt.SetAnchors({an.x, an.y}, {an.z, an.w});
    rt.SetAnchoredPosition({0, 0});
    rt.SetSizeDelta({0, 0});
}

Vector4 SafeAreaFitter::SimulatedNotch(int w, int h) {
    float top = std::round(h * 0.06f), bottom = std::round(h * 0.03f);
    return {0, bottom, static_cast<float>(w), h - top - bottom};
}

void SafeAreaFitter::Refresh() {
    Vector4 area = Screen::SafeArea();
    Vector2 screen{static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())};
    // The size is compared too, since the same area on another screen size needs other anchors.
    if (area == _seen && screen == _screenSeen) return;
    _seen = area;
    _screenSeen = screen;
    Fit(*RequireRect(*this), area, Screen::Width(), Screen::Height());
}

void SafeAreaFitter::OnEnable() { Refresh(); }
void SafeAreaFitter::Update() { Refresh(); }

}  // namespace Engine
