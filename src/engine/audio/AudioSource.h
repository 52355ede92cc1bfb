#pragma once
// Plays sounds from a scene object. Everything plays 2D (spatialBlend is kept for content but
// sounds are not placed in space). A source plays one clip at a time (Play) and any number of
// fire-and-forget one-shots on top (PlayOneShot). Disabling the source or deactivating its
// object stops it; enabling it plays the clip again when playOnAwake is set.
//
// Authored fields: clip, volume, pitch, loop, playOnAwake, mute, spatialBlend.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"

namespace Engine {

class AudioSource : public Behaviour {
public:
    AudioSource() = default;
    // A copy has the same settings and plays nothing yet.
    ~AudioSource() override;

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    const std::shared_ptr<const AudioClip>& Clip() const { return clip; }
    // Stops what the source plays; the new clip plays on the next Play.
    void SetClip(std::shared_ptr<const AudioClip> value);
    float Volume() const { return volume; }
    void SetVolume(float value);  // clamped to 0..1
    float Pitch() const { return pitch; }
    // Speed factor: 2 plays twice as fast, an octave up. Values at or below 0 are not played
    // (a warning; the sound plays at the lowest pitch the device takes).
    void SetPitch(float value);
    bool Loop() const { return loop; }
    void SetLoop(bool value);
    bool PlayOnAwake() const { return playOnAwake; }
    void SetPlayOnAwake(bool value) { playOnAwake = value; }
    bool Mute() const { return mute; }
    void SetMute(bool value);
    float SpatialBlend() const { return spatialBlend; }  // 0 2D .. 1 3D; sounds play 2D
    void SetSpatialBlend(float value);

    // Plays the clip from its beginning (restarts it when playing). Needs an enabled source
    // on an active object and a clip; otherwise a warning says which.
    void Play();
    // Stops the clip and every one-shot of this source.
    void Stop();
    void Pause();
    void UnPause();
    // Plays `oneShot` once at volume × volumeScale, beside whatever else this source plays.
    void PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale = 1.0f);

    // The clip (not the one-shots) is playing; false while paused.
    bool IsPlaying() const;
    // Seconds into the clip.
    float Time() const;
    void SetTime(float seconds);

private:
    float Gain() const { return mute ? 0.0f : volume; }
    AudioBackend* Backend() const;
    VoiceId MainVoice();
    void ApplySettings(AudioBackend& b, VoiceId v) const;
    void ForEachOneShot(void (AudioBackend::*op)(VoiceId));
    void PruneOneShots();
    void ReleaseVoices();
    bool CanPlay(const char* what);

    // authored
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = true;
    bool mute = false;
    float spatialBlend = 0;

    VoiceId _voice{};
    std::vector<VoiceId> _oneShots;
    std::vector<float> _oneShotScales;  // volumeScale of each one-shot, for volume changes
    bool _warnedPitch{};
    bool _warnedNoClip{};
    bool _warnedInactive{};
};

}  // namespace Engine
