/*
 * Opens the debug screen from a button on the same object. Awake switches that object off in a
 * build without debug tools; elsewhere the click listener is added on enable and removed on
 * disable, so reopening does not stack listeners.
 */
#include "screens/DebugButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "screens/DebugPanel.h"
#include "screens/ScreenLinks.h"

namespace Panels {

SLURP_COMPONENT(DebugButton, "DebugButton");

void DebugButton::Awake() {
    if (!Engine::Application::IsDebugBuild()) gameObject()->SetActive(false);
}

void DebugButton::OnEnable() {
    if (auto* button = GetComponent<Engine::Button>()) button->onClick.AddListener(this, &DebugButton::OpenDebugPanel);
}

void DebugButton::OnDisable() {
    if (auto* button = GetComponent<Engine::Button>()) button->onClick.RemoveListener(this, &DebugButton::OpenDebugPanel);
}

void DebugButton::OpenDebugPanel() { Screens().Open<DebugPanel>(); }

}  // namespace Panels
