/*
 * Converts the screen's safe area from pixels into anchor fractions. Awake caches the rectangle
 * and applies the current area once; from OnEnable to OnDisable, the change event feeds the same
 * RefreshPanel.
 */
#include "core/panels/SafeAreaPanel.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Screen.h"

namespace CoreTemplate::Scripts::UI::Panels {

SLURP_COMPONENT(SafeAreaPanel, "SafeAreaPanel");

void SafeAreaPanel::Awake() {
    _rectTransform = GetComponent<Engine::RectTransform>();
    if (!_rectTransform) Engine::Log::Error("SafeAreaPanel on '" + gameObject()->Name() + "' has no RectTransform");
    RefreshPanel(Engine::Screen::SafeArea());
}

void SafeAreaPanel::OnEnable() { SafeAreaDetection::OnSafeAreaChanged().AddListener(this, &SafeAreaPanel::RefreshPanel); }

void SafeAreaPanel::OnDisable() { SafeAreaDetection::OnSafeAreaChanged().RemoveListener(this, &SafeAreaPanel::RefreshPanel); }

void SafeAreaPanel::RefreshPanel(SafeAreaRect safeArea) {
    if (!_rectTransform) return;
    float w = static_cast<float>(Engine::Screen::Width());
    float h = static_cast<float>(Engine::Screen::Height());
    // A screen without size would make the divisions below meaningless, so the anchors stay as
    // they are.
    if (w <= 0 || h <= 0) return;
    // On a 1000 x 2000 screen, an area at (0, 100) sized 1000 x 1800 gives anchors (0, 0.05) and
    // (1, 0.95).
    _rectTransform->SetAnchorMin({safeArea.x / w, safeArea.y / h});
    _rectTransform->SetAnchorMax({(safeArea.x + safeArea.z) / w, (safeArea.y + safeArea.w) / h});
}

}  // namespace CoreTemplate::Scripts::UI::Panels
