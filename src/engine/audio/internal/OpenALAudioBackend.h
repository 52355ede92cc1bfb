#pragma once
// Sound through OpenAL Soft: one AL source per voice (sources are pooled and reused), one AL
// buffer per clip (made on first play, freed once the clip is gone). Everything plays 2D:
// sources sit on the listener.
//
// Two ways to open it: the system's default output device (players), or a loopback device
// that renders into memory on request and needs no sound card at all (tests).
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/AudioBackend.h"

namespace Engine {

class OpenALAudioBackend : public AudioBackend {
public:
    // The rate the output device mixes at, in Hz: the rate every sound of the game is made
    // at. Mixed at their own rate, sounds play sample for sample (pitch 1 needs no
    // resampling) and the mixer and its output limiter do half the work of the device's usual
    // 44.1 kHz, most of what the music costs an idle screen. The result loses nothing (the
    // sounds hold nothing above 11 kHz); the system resamples it for the sound card. OpenAL
    // Soft keeps its update period's length when the rate changes (512 frames, 23 ms, instead
    // of 1024), so a sound starts as soon after Play as before. A user's alsoft.conf
    // "frequency" still wins.
    static constexpr int MixFrequency = 22050;

    // Null, with the reason in `whyNot`, when no device or context can be opened.
    static std::unique_ptr<OpenALAudioBackend> OpenDefault(std::string* whyNot);
    // Renders stereo float samples at `frequency` Hz only when RenderSamples is called.
    static std::unique_ptr<OpenALAudioBackend> OpenLoopback(int frequency, std::string* whyNot);
    ~OpenALAudioBackend() override;

    const char* Name() const override { return _loopback ? "openal-loopback" : "openal"; }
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
    void SetListenerGain(float gain) override;
    void SetAllPaused(bool paused) override;
    void Update(float seconds) override;

    // Loopback only: mixes `frames` stereo frames into `out` (2 × frames floats). False on a
    // device that plays by itself.
    bool RenderSamples(float* out, int frames);
    int Frequency() const { return _frequency; }
    // AL sources made so far (pooled ones included), for tests and benchmarks.
    size_t SourceCount() const { return _sourceCount; }
    // Seconds of nothing playing before the output device sleeps (stops mixing); the next
    // sound wakes it. Only a device that plays by itself sleeps, and only where OpenAL can
    // pause a device (ALC_SOFT_pause_device).
    static constexpr float SilenceBeforeSleep = 2.0f;
    bool DeviceAsleep() const { return _deviceAsleep; }

private:
    static void CloseWithinASecond(void* context, void* device);
    struct Voice {
        unsigned source = 0;
        std::shared_ptr<const AudioClip> clip;
        bool heldByAll = false;  // paused by SetAllPaused, resumes with it
    };
    struct Buffer {
        std::weak_ptr<const AudioClip> clip;
        unsigned buffer = 0;
    };
    OpenALAudioBackend() = default;
    bool MakeContext(const int* attributes, std::string* whyNot);
    const Voice* Find(VoiceId voice) const;
    Voice* Find(VoiceId voice);
    unsigned BufferFor(const std::shared_ptr<const AudioClip>& clip);
    void FreeUnusedBuffers();
    int SourceState(unsigned source) const;
    bool AnyVoicePlaying() const;
    void SleepWhenSilent(float seconds);
    void WakeDevice();

    void* _device = nullptr;   // ALCdevice*
    void* _context = nullptr;  // ALCcontext*
    void* _render = nullptr;   // alcRenderSamplesSOFT, loopback only
    void* _pauseDevice = nullptr;   // alcDevicePauseSOFT, a device that plays by itself only
    void* _resumeDevice = nullptr;  // alcDeviceResumeSOFT
    bool _deviceAsleep = false;
    float _silentFor = 0;  // seconds with no voice playing
    bool _loopback = false;
    int _frequency = 0;
    bool _allPaused = false;
    bool _warnedNoSource = false;
    size_t _sourceCount = 0;
    std::unordered_map<VoiceId, Voice> _voices;
    std::vector<unsigned> _freeSources;
    std::unordered_map<const AudioClip*, Buffer> _buffers;
    VoiceId _next = 1;
};

}  // namespace Engine
