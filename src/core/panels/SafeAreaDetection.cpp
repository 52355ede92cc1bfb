/*
 * Sets the canvas scaler once on waking, then polls the safe area and signals differences to
 * listeners of one shared signal.
 */
#include "core/panels/SafeAreaDetection.h"

#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/core/Immortal.h"
#include "engine/core/Screen.h"
#include "engine/render/Camera.h"

namespace CoreTemplate::Scripts::UI::Panels {

SLURP_COMPONENT(SafeAreaDetection, "SafeAreaDetection");

Engine::Signal<SafeAreaRect>& SafeAreaDetection::OnSafeAreaChanged() {
    static Engine::Immortal<Engine::Signal<SafeAreaRect>> storage;  // panels leave it while scenes unload
    Engine::Signal<SafeAreaRect>& signal = *storage;
    return signal;
}

float SafeAreaDetection::MatchForAspect(float aspect) {
    // Widening exposes float rounding at the limits: 0.45f lies just below 0.45 and gives 0.4,
    // while 0.55f lies just above 0.55 and gives 1.0.
    double a = aspect;
    if (a < 0.45) return 0.4f;
    if (a <= 0.55) return 0.5f;
    return 1.0f;
}

void SafeAreaDetection::Awake() {
    _canvasScaler = GetComponent<Engine::CanvasScaler>();
    if (!_canvasScaler) throw std::runtime_error("SafeAreaDetection on '" + gameObject()->Name() + "' needs a CanvasScaler");
    // Baseline for Update, so the starting area is not announced as a change.
    _safeArea = Engine::Screen::SafeArea();
    if (Engine::Camera* cam = Engine::Camera::Main()) _canvasScaler->SetMatchWidthOrHeight(MatchForAspect(cam->Aspect()));
}

void SafeAreaDetection::Update() {
    SafeAreaRect area = Engine::Screen::SafeArea();
    if (area == _safeArea) return;
    // Stored before the signal is raised, so each change is announced once.
    _safeArea = area;
    OnSafeAreaChanged().Invoke(area);
}

}  // namespace CoreTemplate::Scripts::UI::Panels
