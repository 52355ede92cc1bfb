/*
 * Passes a button's click on to the main panel's StartGame. The listener is attached in OnEnable
 * and removed in OnDisable, and a missing button or panel is logged.
 */
#include "screens/StartControl.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Panels {

SLURP_COMPONENT(StartControl, "StartControl");

void StartControl::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "mainPanel", mainPanel);
}

Engine::Button* StartControl::GetButton() const { return GetComponent<Engine::Button>(); }

void StartControl::OnEnable() {
    if (auto* b = GetButton()) b->onClick.AddListener(this, &StartControl::Press);
    else Engine::Log::Error("StartControl \"" + gameObject()->Name() + "\": no Button on its object");
}

void StartControl::OnDisable() {
    // Silent without a button, since OnEnable has logged that case.
    if (auto* b = GetButton()) b->onClick.RemoveListener(this, &StartControl::Press);
}

void StartControl::Press() {
    // Checked at the press, so mainPanel may also be filled in after this component is enabled.
    if (mainPanel) mainPanel->StartGame();
    else Engine::Log::Error("StartControl \"" + gameObject()->Name() + "\": mainPanel is not set");
}

}  // namespace Panels
