#pragma once
// The settings pop-up: on/off switches (sound, music, vibration, dynamic joystick, battery
// saver at 30 frames a second), volume sliders under the sound and music switches, the
// application's version and a title (the game screen's pause sets "Pause"). Every opening
// reads the stored settings again; a switch writes through Prefs at once, which stores,
// flushes and announces it, so the audio manager and the joystick follow while the pop-up
// is still open. Closing: the close button, or a tap on the dim around the card
// (closeOutside).
#include "core/Scripts.h"
#include "core/panels/Panel.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

namespace CoreTemplate::Scripts::UI::Panels {

class SettingsPanel : public Core::Panels::Panel {
public:
    static constexpr const char* VersionPrefix = "Version: ";

    // Authored.
    Engine::Ref<Engine::Toggle> sound;
    Engine::Ref<Engine::Toggle> music;
    Engine::Ref<Engine::Toggle> vibration;
    Engine::Ref<Engine::Toggle> dynamicJoystick;  // on: dynamic joystick, off: floating
    Engine::Ref<Engine::Toggle> batterySaver;     // on: 30 frames a second; may be absent
    Engine::Ref<Engine::Slider> soundLevel;       // may be absent
    Engine::Ref<Engine::Slider> musicLevel;       // may be absent
    Engine::Ref<Engine::Label> version;
    Engine::Ref<Engine::Label> titleText;     // may be absent
    Engine::Ref<Engine::Button> closeButton;  // may be absent

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    // Writes `title` into titleText when it exists. The title is never reset: a scene reload
    // brings back the authored one.
    void SetTitle(const std::string& title);

    // Steps of opening, in this order.
    void RegisterListeners();
    void Toggle();
    void SetVersion();

    // Switch callbacks.
    void OnSoundChanged(bool on);
    void OnMusicChanged(bool on);
    void OnVibrationChanged(bool on);
    void OnDynamicJoystickChanged(bool on);
    void OnBatterySaverChanged(bool on);
    void OnSoundLevelChanged(float level);
    void OnMusicLevelChanged(float level);

private:
    void RemoveListeners();
    void CloseFromButton() { Close(); }
};

}  // namespace CoreTemplate::Scripts::UI::Panels
