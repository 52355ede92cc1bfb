#pragma once
// The pause card's own row on the settings pop-up: Resume (back into play), Restart (the level
// again from its start, straight into play, as a retry) and Home (the main screen). Shown only
// when the game screen opens the pop-up as its pause; from the main screen it stays hidden.
#include "core/Scripts.h"
#include "engine/core/Component.h"
#include <vector>

#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"

namespace CoreTemplate::Scripts::UI::Panels {
class SettingsPanel;
}

namespace Panels {

class PauseActions : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Button> resumeButton;
    Engine::Ref<Engine::Button> restartButton;
    Engine::Ref<Engine::Button> homeButton;
    // What sits where the row goes when the card is no pause card: moved down `pushBy` UI units
    // while the row shows, so the settings card has no gap from the main screen.
    std::vector<Engine::Ref<Engine::RectTransform>> pushedDown;
    float pushBy = 140.0f;

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    void Resume();
    void Restart();
    void Home();

private:
    Scripts::UI::Panels::SettingsPanel* Settings() const;
    void Listen(bool on);
    void Push(bool down);

    bool _pushed = false;
};

}  // namespace Panels
