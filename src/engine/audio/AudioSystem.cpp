/*
 * Opens a sound backend the first time one is asked for and keeps volume, pauses and one-shot
 * voices in step with it. Volume and both pause flags live here, so they can be set before a
 * backend exists and are handed to each new one. Every frame the focus pause is settled first,
 * then the backend's clock moves, then finished one-shots are freed.
 */
#include "engine/audio/AudioSystem.h"

#include <algorithm>

#include "engine/audio/internal/NullAudioBackend.h"
#include "engine/audio/internal/OpenALAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace Engine {

AudioSystem::~AudioSystem() = default;

AudioSystem* AudioSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->GetSystem<AudioSystem>() : nullptr;
}

AudioSystem* AudioSystem::Existing() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindSystem<AudioSystem>() : nullptr;
}

AudioBackend& AudioSystem::Backend() {
    if (_backend) return *_backend;
    Runtime* rt = Runtime::Current();
    if (rt && !rt->Settings().headless) {
        std::string why;
        _backend = OpenALAudioBackend::OpenDefault(&why);
        if (!_backend) Log::Warning("Audio: " + why + "; the game runs without sound");
    }
    if (!_backend) _backend = std::make_unique<NullAudioBackend>();
    _backend->SetListenerGain(_listenerVolume);
    ApplyPause();
    return *_backend;
}

void AudioSystem::UseBackend(std::unique_ptr<AudioBackend> backend) {
    // These ids belong to the old backend. Both backends number voices from 1, so an id kept here
    // could later destroy another sound's voice in the new one.
    _oneShots.clear();
    _backend = std::move(backend);
    if (_backend) {
        _backend->SetListenerGain(_listenerVolume);
        ApplyPause();
    }
}

bool AudioSystem::IsNullBackend() { return dynamic_cast<NullAudioBackend*>(&Backend()) != nullptr; }

void AudioSystem::SetListenerVolume(float volume) {
    // NaN is the one value unequal to itself; it becomes full volume, since clamp would let it
    // through.
    _listenerVolume = volume == volume ? std::clamp(volume, 0.0f, 1.0f) : 1.0f;
    if (_backend) _backend->SetListenerGain(_listenerVolume);
}

void AudioSystem::SetListenerPaused(bool paused) {
    _listenerPaused = paused;
    ApplyPause();
}

void AudioSystem::ApplyPause() {
    // Two separate reasons to pause: getting the focus back does not lift a pause set through
    // SetListenerPaused.
    if (_backend) _backend->SetAllPaused(_listenerPaused || _focusPaused);
}

VoiceId AudioSystem::PlayOneShot(std::shared_ptr<const AudioClip> clip, float gain, float pitch) {
    if (!clip) return 0;
    AudioBackend& b = Backend();
    const VoiceId v = b.CreateVoice();
    if (!v) return 0;
    b.SetClip(v, std::move(clip));
    b.SetGain(v, gain);
    b.SetPitch(v, pitch);
    b.Play(v);
    _oneShots.push_back(v);
    return v;
}

void AudioSystem::ReclaimOneShots() {
    std::erase_if(_oneShots, [this](VoiceId v) {
        // OnFrameBegin has already checked that a backend exists. An id the backend no longer
        // knows reads as Stopped and leaves the list too.
        if (_backend->State(v) != VoiceState::Stopped) return false;
        _backend->DestroyVoice(v);
        return true;
    });
}

void AudioSystem::OnFrameBegin() {
    if (!_backend) return;  // nothing has played yet: no device to open
    const bool unfocused = !Application::IsFocused();
    if (unfocused != _focusPaused) {
        _focusPaused = unfocused;
        ApplyPause();
    }
    _backend->Update(Time::UnscaledDeltaTime());
    ReclaimOneShots();
}

}  // namespace Engine
