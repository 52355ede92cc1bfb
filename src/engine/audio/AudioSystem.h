#pragma once
// The sound module of the engine: owns the backend, the listener's volume and pause, and the
// voices of one-shot sounds. Headless runs use the null backend; a windowed run opens OpenAL
// on first use and falls back to the null backend, with one warning, when no device opens.
// Losing the window's focus pauses every sound until the focus comes back.
#include <memory>
#include <vector>

#include "engine/audio/AudioBackend.h"
#include "engine/core/System.h"

namespace Engine {

class AudioSystem : public System {
public:
    // Early in the frame, right after input, so playing state is current for Update.
    static constexpr int PriorityValue = -900;
    int Priority() const override { return PriorityValue; }
    ~AudioSystem() override;

    // The live runtime's audio system (created on first use); null without a runtime.
    static AudioSystem* Current();
    // The live runtime's audio system only if it already exists.
    static AudioSystem* Existing();

    // The backend, chosen on first call.
    AudioBackend& Backend();
    // Replaces the backend (tests: an OpenAL loopback device). Voices of the old one are gone;
    // sources make new ones when they next play.
    void UseBackend(std::unique_ptr<AudioBackend> backend);
    bool IsNullBackend();

    // The listener: every sound is scaled by Volume (0..1); Paused holds them all.
    float ListenerVolume() const { return _listenerVolume; }
    void SetListenerVolume(float volume);
    bool ListenerPaused() const { return _listenerPaused; }
    void SetListenerPaused(bool paused);

    // A voice that plays `clip` once and is freed when it ends. 0 when nothing plays.
    VoiceId PlayOneShot(std::shared_ptr<const AudioClip> clip, float gain, float pitch);
    // One-shot voices still playing (or paused).
    size_t OneShotCount() const { return _oneShots.size(); }

    // Follows the window's focus, advances the backend's clock, frees finished one-shots.
    void OnFrameBegin() override;

private:
    void ApplyPause();
    void ReclaimOneShots();

    std::unique_ptr<AudioBackend> _backend;
    std::vector<VoiceId> _oneShots;
    float _listenerVolume = 1;
    bool _listenerPaused = false;
    bool _focusPaused = false;
};

}  // namespace Engine
