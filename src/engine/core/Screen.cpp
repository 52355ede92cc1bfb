/*
 * Reads and writes the screen values kept in the current Runtime's AppState. With no current
 * engine the getters answer fixed defaults and the setters do nothing.
 */
#include "engine/core/Screen.h"

#include "engine/core/Runtime.h"

namespace Engine {

static Runtime::AppState* App() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->App() : nullptr;
}

int Screen::Width() { return App() ? App()->screenWidth : 1080; }
int Screen::Height() { return App() ? App()->screenHeight : 1920; }
Vector4 Screen::SafeArea() { return App() ? App()->safeArea : Vector4(0, 0, 1080, 1920); }
float Screen::Dpi() { return App() ? App()->dpi : 160.0f; }

void Screen::SetSize(int width, int height) {
    // A zero or negative side drops the whole call, so the old size and safe area stay.
    if (auto* a = App(); a && width > 0 && height > 0) {
        a->screenWidth = width;
        a->screenHeight = height;
        a->safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
    }
}

void Screen::SetSafeArea(const Vector4& area) {
    if (auto* a = App()) a->safeArea = area;
}

}  // namespace Engine
