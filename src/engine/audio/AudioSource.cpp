/*
 * Drives backend voices from the settings of a scene component. The source owns one main voice,
 * made on the first Play and kept for later ones, while one-shot voices belong to AudioSystem and
 * are only remembered here by id. Setters store the value first and then push it to a live voice,
 * so changes made before any voice exists take effect at Play. One-shot ids and their volume
 * scales sit in two parallel lists, which PruneOneShots clears of ended voices before they are
 * used.
 */
#include "engine/audio/AudioSource.h"

#include <algorithm>

#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace Engine {

SLURP_COMPONENT(AudioSource, "AudioSource");

AudioSource::~AudioSource() { ReleaseVoices(); }

void AudioSource::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Field(v, "clip", clip);
    Field(v, "volume", volume);
    Field(v, "pitch", pitch);
    Field(v, "loop", loop);
    Field(v, "playOnAwake", playOnAwake);
    Field(v, "mute", mute);
    Field(v, "spatialBlend", spatialBlend);
}

void AudioSource::OnEnable() {
    // Testing the clip here keeps a source without one from logging the no-clip warning each time
    // it is enabled.
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::OnDestroy() { ReleaseVoices(); }

// Never creates the audio system: a source that never played needs none.
AudioBackend* AudioSource::Backend() const {
    // Callers must handle null, which means no audio system exists. An existing system may still
    // choose its backend during this call.
    AudioSystem* s = AudioSystem::Existing();
    return s ? &s->Backend() : nullptr;
}

VoiceId AudioSource::MainVoice() {
    AudioSystem* s = AudioSystem::Current();
    if (!s) return 0;
    AudioBackend& b = s->Backend();
    // The id can outlive its voice, for instance after the backend was replaced, so it is checked
    // and a new voice made when needed. The clip is set only on creation; later changes reach the
    // voice through SetClip.
    if (!_voice || !b.IsVoice(_voice)) {
        _voice = b.CreateVoice();
        if (_voice) b.SetClip(_voice, clip);
    }
    return _voice;
}

void AudioSource::ApplySettings(AudioBackend& b, VoiceId v) const {
    b.SetGain(v, Gain());
    b.SetPitch(v, pitch);
    b.SetLoop(v, loop);
}

void AudioSource::SetClip(std::shared_ptr<const AudioClip> value) {
    clip = std::move(value);
    if (AudioBackend* b = Backend(); b && _voice) b->SetClip(_voice, clip);
}

void AudioSource::SetVolume(float value) {
    // NaN fails the comparison with itself and becomes 0, as clamp would not catch it.
    volume = value == value ? std::clamp(value, 0.0f, 1.0f) : 0.0f;
    AudioBackend* b = Backend();
    if (!b) return;
    if (_voice) b->SetGain(_voice, Gain());
    PruneOneShots();
    // Pruning just before keeps index i valid in both lists. A one-shot started with scale 0.5
    // goes to gain 0.4 when the volume is set to 0.8.
    for (size_t i = 0; i < _oneShots.size(); ++i) b->SetGain(_oneShots[i], Gain() * _oneShotScales[i]);
}

void AudioSource::SetMute(bool value) {
    mute = value;
    // Setting the unchanged volume again pushes Gain() to the main voice and the one-shots: 0
    // while muted, the kept volume afterwards.
    SetVolume(volume);
}

void AudioSource::SetPitch(float value) {
    pitch = value;
    // The warning appears once per source. The field keeps the value as given; the lower limit is
    // applied by the backend.
    if (!(value > 0) && !_warnedPitch) {
        Log::Warning("AudioSource on \"" + Name() + "\": pitch " + std::to_string(value) +
                     " is not above 0; it plays at the lowest pitch instead");
        _warnedPitch = true;
    }
    if (AudioBackend* b = Backend(); b && _voice) b->SetPitch(_voice, pitch);
}

void AudioSource::SetLoop(bool value) {
    loop = value;
    if (AudioBackend* b = Backend(); b && _voice) b->SetLoop(_voice, loop);
}

void AudioSource::SetSpatialBlend(float value) { spatialBlend = value == value ? std::clamp(value, 0.0f, 1.0f) : 0.0f; }

bool AudioSource::CanPlay(const char* what) {
    if (!IsActiveAndEnabled()) {
        // One warning per source, so a script that calls this every frame does not flood the log.
        if (!_warnedInactive) Log::Warning("AudioSource on \"" + Name() + "\": cannot " + what + " while disabled or inactive");
        _warnedInactive = true;
        return false;
    }
    return true;
}

void AudioSource::Play() {
    if (!CanPlay("play")) return;
    if (!clip) {
        if (!_warnedNoClip) Log::Warning("AudioSource on \"" + Name() + "\": no clip to play");
        _warnedNoClip = true;
        return;
    }
    const VoiceId v = MainVoice();
    if (!v) return;
    // Backend() cannot be null here, because a voice from MainVoice means the audio system exists.
    AudioBackend& b = *Backend();
    // Applied on every Play, since setters called before the voice existed could only store their
    // values.
    ApplySettings(b, v);
    b.Play(v);
}

void AudioSource::PlayOneShot(const std::shared_ptr<const AudioClip>& oneShot, float volumeScale) {
    if (!CanPlay("play a one-shot")) return;
    if (!oneShot) {
        Log::Warning("AudioSource on \"" + Name() + "\": PlayOneShot was given no clip");
        return;
    }
    AudioSystem* s = AudioSystem::Current();
    if (!s) return;
    PruneOneShots();
    // The scale is kept apart from the gain so that later volume or mute changes can recompute it.
    // Volume 0.5 with scale 0.5 plays at 0.25, and returns to 0.25 after muting and unmuting.
    const float scale = std::max(volumeScale, 0.0f);
    if (VoiceId v = s->PlayOneShot(oneShot, Gain() * scale, pitch)) {
        _oneShots.push_back(v);
        _oneShotScales.push_back(scale);
    }
}

void AudioSource::ForEachOneShot(void (AudioBackend::*op)(VoiceId)) {
    AudioBackend* b = Backend();
    if (!b) return;
    PruneOneShots();
    for (VoiceId v : _oneShots) (b->*op)(v);
}

// One-shots that ended were freed by the audio system.
void AudioSource::PruneOneShots() {
    AudioBackend* b = Backend();
    // Going backwards means an erase shifts only entries already visited. Both lists lose the same
    // index; without a backend, both are emptied.
    for (size_t i = _oneShots.size(); i-- > 0;) {
        if (b && b->IsVoice(_oneShots[i])) continue;
        _oneShots.erase(_oneShots.begin() + static_cast<std::ptrdiff_t>(i));
        _oneShotScales.erase(_oneShotScales.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void AudioSource::Stop() {
    AudioBackend* b = Backend();
    if (!b) return;
    if (_voice) b->Stop(_voice);
    ForEachOneShot(&AudioBackend::Stop);
}

void AudioSource::Pause() {
    AudioBackend* b = Backend();
    if (!b) return;
    if (_voice) b->Pause(_voice);
    ForEachOneShot(&AudioBackend::Pause);
}

void AudioSource::UnPause() {
    AudioBackend* b = Backend();
    if (!b) return;
    if (_voice) b->Resume(_voice);
    ForEachOneShot(&AudioBackend::Resume);
}

bool AudioSource::IsPlaying() const {
    AudioBackend* b = Backend();
    // A paused voice, and a source that never played, both count as not playing.
    return b && _voice && b->State(_voice) == VoiceState::Playing;
}

float AudioSource::Time() const {
    AudioBackend* b = Backend();
    return b && _voice ? b->Offset(_voice) : 0.0f;
}

void AudioSource::SetTime(float seconds) {
    // Without a voice the time is dropped, and Play starts from the beginning anyway, so this is
    // for use after Play.
    if (AudioBackend* b = Backend(); b && _voice) b->SetOffset(_voice, seconds);
}

void AudioSource::ReleaseVoices() {
    AudioBackend* b = Backend();
    if (b) {
        // Must run before the lists are cleared, or the one-shots would play on. A second call, as
        // from the destructor after OnDestroy, finds no ids left and does nothing.
        ForEachOneShot(&AudioBackend::Stop);  // the audio system frees them next frame
        if (_voice) b->DestroyVoice(_voice);
    }
    _voice = 0;
    _oneShots.clear();
    _oneShotScales.clear();
}

}  // namespace Engine
