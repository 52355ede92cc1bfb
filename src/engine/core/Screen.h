#pragma once
// The screen the game draws to: size in pixels and the safe area (what a notch or rounded
// corners leave free). Headless runs use a 1080x1920 portrait screen unless told otherwise.
#include "engine/core/Math.h"

namespace Engine {

class Screen {
public:
    static int Width();
    static int Height();
    // x, y (from the bottom), width, height in pixels.
    static Vector4 SafeArea();
    static float Dpi();
    // The window runner and tests set these; the safe area is reset to the full screen.
    static void SetSize(int width, int height);
    static void SetSafeArea(const Vector4& area);
};

}  // namespace Engine
