/*
 * Only a pulse that passes both gates stamps the clock, so requests dropped by the cooldown or the
 * vibration setting never lengthen the wait.
 */
#include "gameplay/haptics/Haptics.h"

#include "core/settings/Prefs.h"
#include "engine/core/Time.h"

namespace Gameplay {

void Haptics::PlayHaptic(Engine::HapticPreset presetType, bool cooldown) {
    const double now = Engine::Time::TimeSinceStart();
    if (cooldown && now - _lastHapticTime < HapticCooldown) return;
    if (!Scripts::Core::Prefs::IsVibrationOn()) return;
    Engine::HapticsService::Play(presetType);
    _lastHapticTime = now;
}

}  // namespace Gameplay
