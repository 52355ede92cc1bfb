#pragma once
// Plays nothing, but keeps each voice's position the way a real device would: a clip of
// length L at pitch p plays for L / p seconds of the frame time it is given, then stops
// (or wraps round when looping). Deterministic: time only moves in Update.
#include <unordered_map>

#include "engine/audio/AudioBackend.h"

namespace Engine {

class NullAudioBackend : public AudioBackend {
public:
    const char* Name() const override { return "null"; }
    VoiceId CreateVoice() override;
    void DestroyVoice(VoiceId voice) override;
    bool IsVoice(VoiceId voice) const override;
    void SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) override;
    void SetGain(VoiceId voice, float gain) override;
    void SetPitch(VoiceId voice, float pitch) override;
    void SetLoop(VoiceId voice, bool loop) override;
    void Play(VoiceId voice) override;
    void Stop(VoiceId voice) override;
    void Pause(VoiceId voice) override;
    void Resume(VoiceId voice) override;
    VoiceState State(VoiceId voice) const override;
    float Offset(VoiceId voice) const override;
    void SetOffset(VoiceId voice, float seconds) override;
    void SetListenerGain(float gain) override { _listenerGain = gain; }
    void SetAllPaused(bool paused) override { _allPaused = paused; }
    void Update(float seconds) override;

    // What a voice would sound like, for tests.
    float Gain(VoiceId voice) const;
    float Pitch(VoiceId voice) const;
    float ListenerGain() const { return _listenerGain; }
    size_t VoiceCount() const { return _voices.size(); }

private:
    struct Voice {
        std::shared_ptr<const AudioClip> clip;
        float gain = 1, pitch = 1;
        bool loop = false;
        VoiceState state = VoiceState::Stopped;
        double position = 0;  // seconds into the clip
    };
    Voice* Find(VoiceId voice);
    const Voice* Find(VoiceId voice) const;
    static void Advance(Voice& v, double seconds);

    std::unordered_map<VoiceId, Voice> _voices;
    VoiceId _next = 1;
    float _listenerGain = 1;
    bool _allPaused = false;
};

}  // namespace Engine
