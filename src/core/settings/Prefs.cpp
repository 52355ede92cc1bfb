#include "core/settings/Prefs.h"

#include "core/events/EventBuses.h"
#include "engine/core/Math.h"
#include "engine/storage/PreferenceStore.h"

namespace CoreTemplate::Scripts::Core {

using Engine::PreferenceStore;
using Events::PrefsEventBus;
using Events::PrefsEventType;

namespace {
float StoreVolume(const char* key, float value, PrefsEventType event) {
    float clamped = Engine::Mathf::Clamp01(value);
    PreferenceStore::SetFloat(key, clamped);
    PreferenceStore::Save();
    PrefsEventBus::Publish(event, clamped);
    return clamped;
}

void StoreSwitch(const char* key, bool on, PrefsEventType event) {
    PreferenceStore::SetInt(key, on ? 1 : 0);
    PreferenceStore::Save();
    PrefsEventBus::Publish(event, on ? 1.0f : 0.0f);
}

bool ReadSwitch(const char* key, bool& cached, bool& initialised) {
    if (!initialised) {
        cached = PreferenceStore::GetInt(key, 1) == 1;
        initialised = true;
    }
    return cached;
}
}  // namespace

float Prefs::GetSoundVolume() { return PreferenceStore::GetFloat(SoundVolume, 1.0f); }
float Prefs::GetMusicVolume() { return PreferenceStore::GetFloat(MusicVolume, 1.0f); }

void Prefs::SetSoundVolume(float value) { StoreVolume(SoundVolume, value, PrefsEventType::OnSoundVolumeChanged); }
void Prefs::SetMusicVolume(float value) { StoreVolume(MusicVolume, value, PrefsEventType::OnMusicVolumeChanged); }

bool Prefs::IsVibrationOn() { return ReadSwitch(Vibration, _cachedVibrationOn, _isVibrationCacheInitialized); }
bool Prefs::IsDynamicJoystickOn() {
    return ReadSwitch(DynamicJoystick, _cachedDynamicJoystickOn, _isJoystickCacheInitialized);
}

void Prefs::SetVibration(bool on) {
    _cachedVibrationOn = on;
    StoreSwitch(Vibration, on, PrefsEventType::OnVibrationChanged);
}

void Prefs::SetDynamicJoystick(bool on) {
    _cachedDynamicJoystickOn = on;
    StoreSwitch(DynamicJoystick, on, PrefsEventType::OnDynamicJoystickChanged);
}

void Prefs::ForgetCachedSwitches() {
    _isVibrationCacheInitialized = false;
    _isJoystickCacheInitialized = false;
}

}  // namespace CoreTemplate::Scripts::Core
