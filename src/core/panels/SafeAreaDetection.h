#pragma once
// On a canvas root: picks the canvas scaler's width-or-height match from the main camera's
// aspect ratio at creation, and announces changes of the screen's safe area (checked every
// frame; not raised at creation).
#include <functional>

#include "core/Scripts.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Signal.h"

namespace CoreTemplate::Scripts::UI::Panels {

// x, y (from the bottom), width, height in screen pixels.
using SafeAreaRect = Engine::Vector4;

class SafeAreaDetection : public Engine::Behaviour {
public:
    // Shared by every instance; SafeAreaPanel listens to it while enabled.
    static Engine::Signal<SafeAreaRect>& OnSafeAreaChanged();

    // Width-or-height match for an aspect ratio (width / height): below 0.45 -> 0.4,
    // 0.45..0.55 inclusive -> 0.5, above -> 1.0. The float aspect is compared in double.
    static float MatchForAspect(float aspect);

    void Awake() override;
    void Update() override;

private:
    Engine::Ref<Engine::CanvasScaler> _canvasScaler;
    SafeAreaRect _safeArea{0, 0, 0, 0};
};

}  // namespace CoreTemplate::Scripts::UI::Panels
