#pragma once
// The main screen's start control: a click on the button of its own scene object calls
// MainPanel.StartGame (the "tap to play" area covers the free part of the screen).
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "screens/MainPanel.h"

namespace Panels {

class StartControl : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<MainPanel> mainPanel;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    Engine::Button* GetButton() const;

private:
    void Press();
};

}  // namespace Panels
