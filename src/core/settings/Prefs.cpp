/*
 * Reads and writes the sound, vibration, joystick and battery settings. Setters write the store,
 * flush it and then publish, so a handler that reads back gets the new value. Volumes are read
 * from the store on each call, switches through a cached value with an initialised flag. Each
 * sound channel has two keys: the volume in force, which is 0 while the channel is off, and the
 * slider's level, which outlives the off state so that switching on can restore it.
 */
#include "core/settings/Prefs.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/events/EventBuses.h"
#include "core/settings/Comfort.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Time.h"
#include "engine/storage/PreferenceStore.h"

namespace CoreTemplate::Scripts::Core {

using Engine::PreferenceStore;
using Events::PrefsEventBus;
using Events::PrefsEventType;

namespace {
void StoreVolume(const char* key, float value, PrefsEventType event) {
    // NaN would pass the clamp unchanged and end up in the preference file.
    if (!std::isfinite(value)) {
        Engine::Log::Warning(std::string("Prefs: ") + key + " of " + std::to_string(value) +
                             " is not a number; the volume stays as it was.");
        return;
    }
    float clamped = Engine::Mathf::Clamp01(value);
    PreferenceStore::SetFloat(key, clamped);
    PreferenceStore::Save();
    PrefsEventBus::Publish(event, clamped);
}

// A hand-edited or foreign file may hold anything: what is read is a volume too.
float ReadVolume(const char* key) {
    float v = PreferenceStore::GetFloat(key, 1.0f);
    if (std::isfinite(v) && v >= 0.0f && v <= 1.0f) return v;
    // A finite value goes to the nearer end of the range, so 1.7 reads as 1 and -0.2 as 0; NaN and
    // infinity have no usable nearest end and read as full volume.
    const float used = std::isfinite(v) ? Engine::Mathf::Clamp01(v) : 1.0f;
    PreferenceStore::Refuse(key, "is " + std::to_string(v) + ", outside 0..1; using " + std::to_string(used));
    return used;
}

void StoreSwitch(const char* key, bool on, PrefsEventType event) {
    PreferenceStore::SetInt(key, on ? 1 : 0);
    PreferenceStore::Save();
    PrefsEventBus::Publish(event, on ? 1.0f : 0.0f);
}

// `cached` and `initialised` are the caller's own statics, one pair for each switch. The store is
// asked only while the flag is false, so a bad value such as 2 is refused once and then stays
// cached as off. `fallback` applies to a key that was never set.
bool ReadSwitch(const char* key, bool& cached, bool& initialised, int fallback = 1) {
    if (!initialised) {
        const int v = PreferenceStore::GetInt(key, fallback);
        if (v != 0 && v != 1) PreferenceStore::Refuse(key, "is " + std::to_string(v) + ", not 0 or 1; read as off");
        cached = v == 1;
        initialised = true;
    }
    return cached;
}
}  // namespace

float Prefs::GetSoundVolume() { return ReadVolume(SoundVolume); }
float Prefs::GetMusicVolume() { return ReadVolume(MusicVolume); }

void Prefs::SetSoundVolume(float value) { StoreVolume(SoundVolume, value, PrefsEventType::OnSoundVolumeChanged); }
void Prefs::SetMusicVolume(float value) { StoreVolume(MusicVolume, value, PrefsEventType::OnMusicVolumeChanged); }

namespace {
// Raises a stored 0 to MinLevel, so switching a channel on cannot leave it silent.
float ReadLevel(const char* key) { return std::max(Prefs::MinLevel, ReadVolume(key)); }

// `volume` is the channel's current volume and serves as its on/off state. While on, a level of
// 0.02 becomes 0.05 and is passed to `setVolume`, which publishes the change. While off, the level
// is only saved and no event goes out.
void StoreLevel(const char* levelKey, float level, float volume, void (*setVolume)(float)) {
    if (!std::isfinite(level)) {
        Engine::Log::Warning(std::string("Prefs: ") + levelKey + " of " + std::to_string(level) +
                             " is not a number; the level stays as it was.");
        return;
    }
    // The lower bound keeps the volume above 0, so dragging the slider to its end does not count
    // as switching off.
    level = std::clamp(level, Prefs::MinLevel, 1.0f);
    PreferenceStore::SetFloat(levelKey, level);
    if (volume > 0) setVolume(level);  // stores and flushes both
    else PreferenceStore::Save();
}
}  // namespace

float Prefs::GetSoundLevel() { return ReadLevel(SoundLevel); }
float Prefs::GetMusicLevel() { return ReadLevel(MusicLevel); }
void Prefs::SetSoundLevel(float level) { StoreLevel(SoundLevel, level, GetSoundVolume(), &Prefs::SetSoundVolume); }
void Prefs::SetMusicLevel(float level) { StoreLevel(MusicLevel, level, GetMusicVolume(), &Prefs::SetMusicVolume); }
// Off leaves the level key untouched: with a level of 0.4, off stores volume 0 and on brings back
// 0.4.
void Prefs::SetSoundOn(bool on) { SetSoundVolume(on ? GetSoundLevel() : 0.0f); }
void Prefs::SetMusicOn(bool on) { SetMusicVolume(on ? GetMusicLevel() : 0.0f); }

bool Prefs::IsVibrationOn() { return ReadSwitch(Vibration, _cachedVibrationOn, _isVibrationCacheInitialized); }
bool Prefs::IsDynamicJoystickOn() { return ReadSwitch(DynamicJoystick, _cachedDynamicJoystickOn, _isJoystickCacheInitialized); }

void Prefs::SetVibration(bool on) {
    // Set before the event, since an initialised cache answers handlers without going to the
    // store.
    _cachedVibrationOn = on;
    StoreSwitch(Vibration, on, PrefsEventType::OnVibrationChanged);
}

void Prefs::SetDynamicJoystick(bool on) {
    _cachedDynamicJoystickOn = on;
    StoreSwitch(DynamicJoystick, on, PrefsEventType::OnDynamicJoystickChanged);
}

bool Prefs::IsBatterySaverOn() { return ReadSwitch(BatterySaver, _cachedBatterySaverOn, _isBatterySaverCacheInitialized, 0); }

void Prefs::SetBatterySaver(bool on) {
    _cachedBatterySaverOn = on;
    // Marks the cache as valid, so ApplyFrameRate below takes the new value from it.
    _isBatterySaverCacheInitialized = true;
    StoreSwitch(BatterySaver, on, PrefsEventType::OnBatterySaverChanged);
    ApplyFrameRate();
}

void Prefs::ApplyFrameRate() {
    Engine::Application::SetTargetFrameRate(IsBatterySaverOn() ? BatterySaverFrameRate : NormalFrameRate);
}

void Prefs::ForgetCachedSwitches() {
    _isVibrationCacheInitialized = false;
    _isJoystickCacheInitialized = false;
    _isBatterySaverCacheInitialized = false;
}

void Prefs::DeleteAll() {
    PreferenceStore::DeleteAll();
    // Flushes the emptied store, so the wipe also holds after a restart.
    PreferenceStore::Save();
    // Otherwise the switches would read as they were before the wipe until the next launch.
    ForgetCachedSwitches();
    // Has to follow the cache reset, because it reads the battery saver through that cache.
    ApplyFrameRate();
    // The text size, stick and motion settings the engine holds go back to their defaults too.
    Comfort::ApplyToEngine();
}

}  // namespace CoreTemplate::Scripts::Core
