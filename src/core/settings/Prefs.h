#pragma once

#include "core/Scripts.h"
// The player's settings over the preference store. Every set is written, flushed to disk
// at once and announced on PrefsEventBus. The two switches are read through caches (the
// vibration switch is read at every haptic pulse); the volumes are read from the store each time.
namespace CoreTemplate::Scripts::Core {

class Prefs {
public:
    Prefs() = delete;

    // Preference-store keys.
    static constexpr const char* MusicVolume = "MusicVolume";
    static constexpr const char* SoundVolume = "SoundVolume";
    // The volume sliders' levels, kept while their switch is off (the volume is then 0).
    static constexpr const char* MusicLevel = "MusicLevel";
    static constexpr const char* SoundLevel = "SoundLevel";
    static constexpr float MinLevel = 0.05f;  // silence is the switch's job
    static constexpr const char* Vibration = "Vibration";
    static constexpr const char* DynamicJoystick = "DynamicJoystick";
    static constexpr const char* BatterySaver = "BatterySaver";

    // Frames a second the game asks for: the normal rate, and the battery saver's.
    static constexpr int NormalFrameRate = 60;
    static constexpr int BatterySaverFrameRate = 30;

    // 0..1, 1.0 when never set (or when the file holds something that is not a number).
    static float GetSoundVolume();
    static float GetMusicVolume();
    // Clamped to 0..1, stored, flushed, published with the clamped value. A value that is not
    // a finite number is refused with a warning (nothing stored or published).
    static void SetSoundVolume(float value);
    static void SetMusicVolume(float value);

    // The sliders' levels, MinLevel..1 (1 when never set). Setting one stores it and, while the
    // sound (music) is on, makes it the volume at once.
    static float GetSoundLevel();
    static float GetMusicLevel();
    static void SetSoundLevel(float level);
    static void SetMusicLevel(float level);
    // The switches: on gives the volume the slider's level, off gives it 0.
    static void SetSoundOn(bool on);
    static void SetMusicOn(bool on);

    // On exactly when the stored integer is 1 (default 1). Cached after the first read.
    static bool IsVibrationOn();
    static bool IsDynamicJoystickOn();
    // Stores 1 or 0, flushes, publishes 1.0 or 0.0. Sets the cached value, not the
    // initialised flag (a first read after a set goes to the store, which holds the same value).
    static void SetVibration(bool on);
    static void SetDynamicJoystick(bool on);

    // The battery saver halves the frame rate. Off unless the stored integer is 1. Cached
    // after the first read; a set stores, flushes, publishes and applies the frame rate.
    static bool IsBatterySaverOn();
    static void SetBatterySaver(bool on);
    // Sets the application's target frame rate from the battery saver.
    static void ApplyFrameRate();

    // The caches live for the whole process; tools and tests that swap the preference file
    // underneath call this to read the switches from the store again.
    static void ForgetCachedSwitches();
    // Deletes every preference entry (the quality choice too), writes the empty store and
    // forgets the cached switches, so every setting reads as on a fresh install at once.
    static void DeleteAll();

private:
    static inline bool _cachedVibrationOn = false;
    static inline bool _isVibrationCacheInitialized = false;
    static inline bool _cachedDynamicJoystickOn = false;
    static inline bool _isJoystickCacheInitialized = false;
    static inline bool _cachedBatterySaverOn = false;
    static inline bool _isBatterySaverCacheInitialized = false;
};

}  // namespace CoreTemplate::Scripts::Core
