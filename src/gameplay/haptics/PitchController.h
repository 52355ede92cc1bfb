#pragma once
// The swallow sound whose pitch climbs one step per swallow along a streak of `maxIterations`
// steps, then starts over. A play is skipped (and the streak does not advance) while sounds are
// muted, while the previous swallow still sounds, or within `cooldownDuration` of the last play.
#include "core/services/Singleton.h"
#include "engine/audio/AudioSource.h"

namespace Gameplay {

class PitchController : public Scripts::Core::Singleton<PitchController> {
public:
    PitchController() = default;

    Engine::Ref<Engine::AudioSource> audioSource;  // unset: the source on this object
    float pitchIncrement = 0.1f;                   // pitch added per streak step
    int maxIterations = 7;                         // steps before the streak starts over
    float cooldownDuration = 0.1f;                 // seconds between two plays at least

    void VisitFields(Engine::FieldVisitor& v) override;
    void Start() override;
    void PlaySoundWithPitch();

    int CurrentIteration() const { return _currentIteration; }
    float OriginalPitch() const { return _originalPitch; }

private:
    float _originalPitch{1.0f};
    int _currentIteration{};
    double _lastPlayTime{-0.1};  // game time, seconds
};

}  // namespace Gameplay
