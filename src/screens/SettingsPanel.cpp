/*
 * Connects the switches, sliders and close button of the settings pop-up to the stored
 * preferences. Enabling attaches the listeners, loads the controls from Prefs and writes the
 * version text. From then on a change to a control goes straight to its Prefs setter; there is no
 * separate confirm step. Control and label references are checked before use, so the pop-up also
 * works with some of them left unset. The title is set from outside and takes no part in the
 * enable sequence.
 */
#include "screens/SettingsPanel.h"

#include "core/settings/Prefs.h"
#include "engine/text/Strings.h"
#include "engine/core/Time.h"

namespace CoreTemplate::Scripts::UI::Panels {

SLURP_COMPONENT(SettingsPanel, "SettingsPanel");

using ::Scripts::Core::Prefs;

void SettingsPanel::VisitFields(Engine::FieldVisitor& v) {
    Panel::VisitFields(v);
    Engine::Field(v, "sound", sound);
    Engine::Field(v, "music", music);
    Engine::Field(v, "vibration", vibration);
    Engine::Field(v, "dynamicJoystick", dynamicJoystick);
    Engine::Field(v, "batterySaver", batterySaver);
    Engine::Field(v, "soundLevel", soundLevel);
    Engine::Field(v, "musicLevel", musicLevel);
    Engine::Field(v, "version", version);
    Engine::Field(v, "titleText", titleText);
    Engine::Field(v, "closeButton", closeButton);
}

void SettingsPanel::OnEnable() {
    Panel::OnEnable();
    RegisterListeners();
    Toggle();
    SetVersion();
}

void SettingsPanel::OnDisable() {
    Panel::OnDisable();
    // The listeners point at this panel, so they last only while it is enabled; after this, a
    // change to a control no longer reaches Prefs through it.
    RemoveListeners();
}

// Callers may pass either a string-table key or plain words: a known key is set as a key, and
// other text is shown as it is.
void SettingsPanel::SetTitle(const std::string& title) {
    if (!titleText) return;
    // The game screen names the title by its string-table key ("settings.pause").
    if (Engine::Strings::Has(title)) titleText->SetKey(title);
    else titleText->SetText(title);
}

void SettingsPanel::RegisterListeners() {
    // Removed first: an enable without a disable in between must not double them.
    RemoveListeners();
    if (sound) sound->onValueChanged.AddListener(this, &SettingsPanel::OnSoundChanged);
    if (music) music->onValueChanged.AddListener(this, &SettingsPanel::OnMusicChanged);
    if (vibration) vibration->onValueChanged.AddListener(this, &SettingsPanel::OnVibrationChanged);
    if (dynamicJoystick) dynamicJoystick->onValueChanged.AddListener(this, &SettingsPanel::OnDynamicJoystickChanged);
    if (batterySaver) batterySaver->onValueChanged.AddListener(this, &SettingsPanel::OnBatterySaverChanged);
    if (soundLevel) soundLevel->onValueChanged.AddListener(this, &SettingsPanel::OnSoundLevelChanged);
    if (musicLevel) musicLevel->onValueChanged.AddListener(this, &SettingsPanel::OnMusicLevelChanged);
    if (closeButton) closeButton->onClick.AddListener(this, &SettingsPanel::CloseFromButton);
}

// Must match RegisterListeners pair by pair. A control added there but not here would keep its
// listener after a disable and gain a second one on the next enable, so one change would run its
// handler twice.
void SettingsPanel::RemoveListeners() {
    if (sound) sound->onValueChanged.RemoveListener(this, &SettingsPanel::OnSoundChanged);
    if (music) music->onValueChanged.RemoveListener(this, &SettingsPanel::OnMusicChanged);
    if (vibration) vibration->onValueChanged.RemoveListener(this, &SettingsPanel::OnVibrationChanged);
    if (dynamicJoystick) dynamicJoystick->onValueChanged.RemoveListener(this, &SettingsPanel::OnDynamicJoystickChanged);
    if (batterySaver) batterySaver->onValueChanged.RemoveListener(this, &SettingsPanel::OnBatterySaverChanged);
    if (soundLevel) soundLevel->onValueChanged.RemoveListener(this, &SettingsPanel::OnSoundLevelChanged);
    if (musicLevel) musicLevel->onValueChanged.RemoveListener(this, &SettingsPanel::OnMusicLevelChanged);
    if (closeButton) closeButton->onClick.RemoveListener(this, &SettingsPanel::CloseFromButton);
}

// The listeners are in place: a switch shown differently from the store writes the same value
// again (and announces it), as the switch's change does.
void SettingsPanel::Toggle() {
    // The sound and music switches have no flag of their own here: they show on for a volume above
    // 0 and off at exactly 0.
    if (sound) sound->SetIsOn(Prefs::GetSoundVolume() > 0);
    if (music) music->SetIsOn(Prefs::GetMusicVolume() > 0);
    if (vibration) vibration->SetIsOn(Prefs::IsVibrationOn());
    if (dynamicJoystick) dynamicJoystick->SetIsOn(Prefs::IsDynamicJoystickOn());
    if (batterySaver) batterySaver->SetIsOn(Prefs::IsBatterySaverOn());
    // The sliders are filled without notifying, so unlike the switches they never write a value
    // back just because the pop-up opened.
    if (soundLevel) soundLevel->SetValueWithoutNotify(Prefs::GetSoundLevel());
    if (musicLevel) musicLevel->SetValueWithoutNotify(Prefs::GetMusicLevel());
}

void SettingsPanel::SetVersion() {
    // The version is passed as an argument of a string-table entry, so the words around it come
    // from the table.
    if (version) version->SetKey("settings.version", {std::string(Engine::Application::Version())});
}

// The handlers only store the new value. None of them touches another control, so a switch and its
// slider are matched to the store again only when Toggle next runs.
void SettingsPanel::OnSoundChanged(bool on) { Prefs::SetSoundOn(on); }
void SettingsPanel::OnMusicChanged(bool on) { Prefs::SetMusicOn(on); }
void SettingsPanel::OnSoundLevelChanged(float level) { Prefs::SetSoundLevel(level); }
void SettingsPanel::OnMusicLevelChanged(float level) { Prefs::SetMusicLevel(level); }
void SettingsPanel::OnVibrationChanged(bool on) { Prefs::SetVibration(on); }
void SettingsPanel::OnDynamicJoystickChanged(bool on) { Prefs::SetDynamicJoystick(on); }
void SettingsPanel::OnBatterySaverChanged(bool on) { Prefs::SetBatterySaver(on); }

}  // namespace CoreTemplate::Scripts::UI::Panels
