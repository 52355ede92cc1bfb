#pragma once
// The in-level screen: the pause (settings) button and the control hint, which goes away for
// good at the first new press or the first move by keys of the attempt, or when play ends
// (from the start on content level 3 and above). Esc pauses, as the pause button does, and Esc again resumes.
#include <functional>

#include "core/panels/Panel.h"
#include "engine/ui/Button.h"

namespace Panels {

class GamePanel : public Scripts::UI::Core::Panels::Panel {
public:
    // The settings' title while paused: the string-table key of "Pause".
    static constexpr const char* PauseTitle = "settings.pause";
    // Authored.
    Engine::Ref<Engine::GameObject> tutorial;
    Engine::Ref<Engine::Button> settingsButton;

    GamePanel() = default;
    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnDestroy() override;
    // The app leaves the player's hands (focus lost, minimised, sent to the background): a
    // level in play pauses as the pause button pauses it, and shows that screen on return.
    void OnApplicationPause(bool paused) override;

    // Pauses the level (PauseStarted), opens the settings screen titled "Pause" and resumes
    // (PauseFinished) once, when it next closes.
    void OpenSettings();

    // Esc: pauses during play, or closes the pause it opened.
    void EscapePressed();

private:
    static bool PressBeganThisFrame();
    static bool MovedByKeys();
    bool PlayGoesOn() const;
    std::function<void()> _onSettingsClosed{};  // made on first pause, reused afterwards
};

}  // namespace Panels
