#pragma once
// The game's haptics gate: plays a preset of the engine's haptics service when the vibration
// setting is on, holding back frequent pulses (swallows) that come within HapticCooldown of the
// last pulse played. Its clock lives for the whole run, across scene reloads.
#include "engine/services/HapticsService.h"

namespace Gameplay {

class Haptics {
public:
    Haptics() = delete;
    // Seconds of game time within which a pulse asked with cooldown is held back.
    static constexpr float HapticCooldown = 0.2f;

    // `cooldown`: hold the pulse back when the last one played less than HapticCooldown ago.
    // A pulse without cooldown always plays (vibration on) and starts a new window.
    static void PlayHaptic(Engine::HapticPreset presetType, bool cooldown);

    // Game time (seconds) of the last pulse played; -1 before the first.
    static double LastHapticTime() { return _lastHapticTime; }
    // Forgets the last pulse (tests that start a fresh engine clock).
    static void ResetClock() { _lastHapticTime = -1.0; }

private:
    static inline double _lastHapticTime = -1.0;
};

}  // namespace Gameplay
