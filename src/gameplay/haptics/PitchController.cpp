/*
 * Plays one audio source at a stepped pitch. Start fixes the base pitch that each play is computed
 * from, so rounding does not build up, and a request that is turned down leaves the step and the
 * clock untouched.
 */
#include "gameplay/haptics/PitchController.h"

#include "core/audio/AudioManager.h"
#include "engine/core/Time.h"

namespace Gameplay {

SLURP_COMPONENT(PitchController, "PitchController");

void PitchController::VisitFields(Engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    Engine::Field(v, "audioSource", audioSource);
    Engine::Field(v, "pitchIncrement", pitchIncrement);
    Engine::Field(v, "maxIterations", maxIterations);
    Engine::Field(v, "cooldownDuration", cooldownDuration);
}

void PitchController::Start() {
    if (!audioSource) audioSource = GetComponent<Engine::AudioSource>();
    if (audioSource) _originalPitch = audioSource->Pitch();
    _currentIteration = 0;
    // Lets a play at time 0 through: 0 - (-0.1) is not below 0.1.
    _lastPlayTime = -cooldownDuration;
}

void PitchController::PlaySoundWithPitch() {
    if (!audioSource) return;
    if (Scripts::Core::AudioManager::I()->SoundOff() || audioSource->IsPlaying()) return;
    const double now = Engine::Time::TimeSinceStart();
    if (now - _lastPlayTime < cooldownDuration) return;
    // With the defaults the seven steps add 0 to 0.6, and the eighth play is back at the base
    // pitch.
    audioSource->SetPitch(_originalPitch + pitchIncrement * static_cast<float>(_currentIteration));
    audioSource->Play();
    ++_currentIteration;
    if (_currentIteration >= maxIterations) _currentIteration = 0;
    _lastPlayTime = now;
}

}  // namespace Gameplay
