#pragma once
// Keeps a full-screen UI rectangle inside the screen's safe area (clear of notches and rounded
// corners): its anchors cover exactly Screen::SafeArea() of its full-screen parent, refreshed
// whenever the safe area changes. The desktop runner can fake a phone's safe area with
// SimulatedNotch to check layouts.
#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

class RectTransform;

class SafeAreaFitter : public Behaviour {
public:
    // Anchors (min.xy, max.xy packed as x, y, z, w) that cover `safeArea` of a screen.
    static Vector4 AnchorsFor(const Vector4& safeArea, int screenWidth, int screenHeight);
    // Applies AnchorsFor to `rt` and zeroes its offsets.
    static void Fit(RectTransform& rt, const Vector4& safeArea, int screenWidth, int screenHeight);
    // A phone-like safe area: a notch of 6% of the height at the top, 3% for the home bar.
    static Vector4 SimulatedNotch(int screenWidth, int screenHeight);

    void OnEnable() override;
    void Update() override;

private:
    void Refresh();
    Vector4 _seen{-1.0f};
    Vector2 _screenSeen{};
};

}  // namespace Engine
