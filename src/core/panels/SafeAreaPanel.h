#pragma once
// On a UI rectangle whose parent covers the whole screen: anchors it to the screen's safe
// area at creation and whenever SafeAreaDetection announces a change (while enabled).
#include "core/Scripts.h"
#include "core/panels/SafeAreaDetection.h"
#include "engine/ui/RectTransform.h"

namespace CoreTemplate::Scripts::UI::Panels {

class SafeAreaPanel : public Engine::Behaviour {
public:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    // Anchors from (x / W, y / H) to ((x + w) / W, (y + h) / H), W and H the screen's pixels.
    void RefreshPanel(SafeAreaRect safeArea);

private:
    Engine::Ref<Engine::RectTransform> _rectTransform;
};

}  // namespace CoreTemplate::Scripts::UI::Panels
