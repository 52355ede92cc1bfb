#pragma once
// What the audio system needs of a sound backend: voices that play one clip each, with gain,
// pitch and looping, and a listener gain. Two backends exist: OpenAL (what players hear) and
// a null backend that plays nothing but keeps time like a real one (tests, headless runs).
#include <cstdint>
#include <memory>

namespace Engine {

class AudioClip;

// A voice handle: never reused within one backend; 0 is no voice.
using VoiceId = uint32_t;

enum class VoiceState { Stopped, Playing, Paused };

class AudioBackend {
public:
    virtual ~AudioBackend() = default;
    virtual const char* Name() const = 0;

    // A stopped voice with no clip; 0 when the backend has no voice left.
    virtual VoiceId CreateVoice() = 0;
    // Stops it and frees it. Unknown ids are ignored.
    virtual void DestroyVoice(VoiceId voice) = 0;
    virtual bool IsVoice(VoiceId voice) const = 0;

    // Stops the voice and sets what it plays next (null: nothing).
    virtual void SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) = 0;
    virtual void SetGain(VoiceId voice, float gain) = 0;    // 0..1
    virtual void SetPitch(VoiceId voice, float pitch) = 0;  // speed factor, > 0
    virtual void SetLoop(VoiceId voice, bool loop) = 0;

    // From the beginning of the clip; a voice without a clip stays stopped.
    virtual void Play(VoiceId voice) = 0;
    virtual void Stop(VoiceId voice) = 0;
    virtual void Pause(VoiceId voice) = 0;
    virtual void Resume(VoiceId voice) = 0;  // only a paused voice
    // A voice held by SetAllPaused still reports the state it will resume to.
    virtual VoiceState State(VoiceId voice) const = 0;
    // Seconds into the clip.
    virtual float Offset(VoiceId voice) const = 0;
    virtual void SetOffset(VoiceId voice, float seconds) = 0;

    // Scales every voice (the listener's volume, 0..1).
    virtual void SetListenerGain(float gain) = 0;
    // Holds every voice where it is (focus loss, the listener's pause), then lets them go on.
    virtual void SetAllPaused(bool paused) = 0;
    // Once per frame with the frame's unscaled length in seconds.
    virtual void Update(float seconds) = 0;
};

// Pitch values the backends accept (OpenAL refuses 0 and below).
constexpr float MinimumPitch = 0.01f;

}  // namespace Engine
