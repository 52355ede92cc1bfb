/*
 * Keeps the comfort settings in the preference store and hands those the engine needs over to it.
 * Getters check a stored number against a fixed list of choices and fall back to a default;
 * percent setters snap their argument to the same list. Numeric settings then share one path in
 * Store: write, flush, apply, announce. Language has its own path, as its value is a string
 * checked against the string tables, and the joystick kind is tied to the DynamicJoystick switch
 * in Prefs.
 */
#include "core/settings/Comfort.h"

#include <algorithm>
#include <set>

#include "core/events/EventBuses.h"
#include "core/settings/Prefs.h"
#include "engine/core/Log.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/Strings.h"
#include "engine/tween/ReducedMotion.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"

namespace CoreTemplate::Scripts::Core {

using Engine::PreferenceStore;
using Events::PrefsEventBus;
using Events::PrefsEventType;

namespace {

// A bad stored value is told once a key per process, not at every read.
void WarnOnce(const std::string& key, const std::string& what) {
    static std::set<std::string> told;
    // insert().second is true only for a key not yet in the set, so a different bad value under
    // the same key stays silent too.
    if (told.insert(key).second) Engine::Log::Warning("Comfort: preference \"" + key + "\" " + what + "; using the default");
}

// A key that was never set returns `fallback` without a warning. A value outside the list is
// reported but left in the store: 90 under TextSize reads as 100 until a setter replaces it.
int ReadChoice(const char* key, const std::vector<int>& choices, int fallback) {
    if (!PreferenceStore::HasKey(key)) return fallback;
    int v = PreferenceStore::GetInt(key, fallback);
    if (std::find(choices.begin(), choices.end(), v) != choices.end()) return v;
    WarnOnce(key, "holds " + std::to_string(v) + ", not one of its choices");
    return fallback;
}

bool ReadFlag(const char* key) { return ReadChoice(key, {0, 1}, 0) == 1; }

void Store(const char* key, int value) {
    PreferenceStore::SetInt(key, value);
    PreferenceStore::Save();
    // Applied before the event goes out, so a handler finds the engine already on the new setting.
    Comfort::ApplyToEngine();
    PrefsEventBus::Publish(PrefsEventType::OnComfortChanged, static_cast<float>(value));
}

// Needs a non-empty list, as the iterator is dereferenced. On a tie the earlier entry wins: a
// joystick size of 90 is 10 away from both 80 and 100 and becomes 80.
int Nearest(const std::vector<int>& choices, int v) {
    return *std::min_element(choices.begin(), choices.end(), [v](int a, int b) { return std::abs(a - v) < std::abs(b - v); });
}

}  // namespace

const std::vector<int>& Comfort::JoystickSizes() {
    static const std::vector<int> v{80, 100, 125};
    return v;
}
const std::vector<int>& Comfort::Sensitivities() {
    static const std::vector<int> v{75, 100, 150};
    return v;
}
const std::vector<int>& Comfort::TextSizes() {
    static const std::vector<int> v{100, 125, 150};
    return v;
}

// Writes nothing to the preferences, so an override leaves the player's stored choice alone. A
// code that SetLanguage refuses falls through to the next source.
void Comfort::StartLanguage(const std::string& override, const std::vector<std::string>& systemLocales) {
    if (!override.empty() && Engine::Strings::SetLanguage(override)) return;
    const std::string stored = GetLanguage();
    if (!stored.empty() && Engine::Strings::SetLanguage(stored)) return;
    const std::string matched = Engine::Strings::MatchLocale(systemLocales);
    Engine::Strings::SetLanguage(matched.empty() ? Engine::Strings::DefaultLanguage : matched);
}

std::string Comfort::GetLanguage() {
    std::string code = PreferenceStore::GetString(Language, "");
    if (!code.empty() && !Engine::Strings::Find(code)) {
        WarnOnce(Language, "names \"" + code + "\", which is not a language of the game");
        return "";
    }
    return code;
}

bool Comfort::SetLanguage(const std::string& code) {
    if (!Engine::Strings::Find(code) || !Engine::Strings::SetLanguage(code)) return false;
    // Reached only after the language was accepted, so a refused code leaves the stored one in
    // place.
    PreferenceStore::SetString(Language, code);
    PreferenceStore::Save();
    PrefsEventBus::Publish(PrefsEventType::OnComfortChanged, 0.0f);
    return true;
}

JoystickKind Comfort::GetJoystickKind() {
    // With no kind stored the switch decides between dynamic and floating; fixed can only come
    // from a stored 1.
    if (!PreferenceStore::HasKey(JoystickKindKey)) return Prefs::IsDynamicJoystickOn() ? JoystickKind::Dynamic : JoystickKind::Floating;
    return static_cast<JoystickKind>(ReadChoice(JoystickKindKey, {0, 1, 2}, 2));
}

void Comfort::SetJoystickKind(JoystickKind kind) {
    // Written before the switch changes, because the switch publishes its own event and a handler
    // asking for the kind must get the new one.
    PreferenceStore::SetInt(JoystickKindKey, static_cast<int>(kind));
    // The DynamicJoystick switch stays on exactly for the dynamic kind; its event makes the joystick switch.
    if (Prefs::IsDynamicJoystickOn() != (kind == JoystickKind::Dynamic)) Prefs::SetDynamicJoystick(kind == JoystickKind::Dynamic);
    Store(JoystickKindKey, static_cast<int>(kind));
}

int Comfort::GetJoystickSize() { return ReadChoice(JoystickSize, JoystickSizes(), 100); }
void Comfort::SetJoystickSize(int percent) { Store(JoystickSize, Nearest(JoystickSizes(), percent)); }
int Comfort::GetSensitivity() { return ReadChoice(Sensitivity, Sensitivities(), 100); }
void Comfort::SetSensitivity(int percent) { Store(Sensitivity, Nearest(Sensitivities(), percent)); }
bool Comfort::IsLeftHanded() { return ReadFlag(LeftHanded); }
void Comfort::SetLeftHanded(bool on) { Store(LeftHanded, on ? 1 : 0); }
int Comfort::GetTextSize() { return ReadChoice(TextSize, TextSizes(), 100); }
void Comfort::SetTextSize(int percent) { Store(TextSize, Nearest(TextSizes(), percent)); }
bool Comfort::IsReducedMotion() { return ReadFlag(ReducedMotion); }
void Comfort::SetReducedMotion(bool on) { Store(ReducedMotion, on ? 1 : 0); }
bool Comfort::IsRelaxedMode() { return ReadFlag(RelaxedMode); }
void Comfort::SetRelaxedMode(bool on) { Store(RelaxedMode, on ? 1 : 0); }

// Reads through the checking getters, so a bad stored value arrives as its default. Percents
// become factors: 125 is passed as 1.25.
void Comfort::ApplyToEngine() {
    Engine::Label::SetTextScale(static_cast<float>(GetTextSize()) / 100.0f);
    Engine::ReducedMotion::Set(IsReducedMotion());
    Engine::Joystick::SetComfort(static_cast<float>(GetJoystickSize()) / 100.0f, static_cast<float>(GetSensitivity()) / 100.0f);
}

}  // namespace CoreTemplate::Scripts::Core
