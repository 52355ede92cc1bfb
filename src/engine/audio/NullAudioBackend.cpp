/*
 * Simulates playback by keeping a clip position and a state for each voice, with no device behind
 * it. Play sets a voice going from zero, and from then on only Update moves it, through Advance,
 * until the clip ends or wraps. Calls on an unknown voice do nothing or return a neutral value, so
 * callers need not check ids first.
 */
#include "engine/audio/internal/NullAudioBackend.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioClip.h"

namespace Engine {

VoiceId NullAudioBackend::CreateVoice() {
    // Ids count up from 1 and a destroyed one is not handed out again, so a stale id finds
    // nothing. Zero stays free to mean no voice, as in PlayOneShot.
    const VoiceId id = _next++;
    _voices.emplace(id, Voice{});
    return id;
}

void NullAudioBackend::DestroyVoice(VoiceId voice) { _voices.erase(voice); }
bool NullAudioBackend::IsVoice(VoiceId voice) const { return _voices.count(voice) != 0; }

NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

const NullAudioBackend::Voice* NullAudioBackend::Find(VoiceId voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

void NullAudioBackend::SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
    if (Voice* v = Find(voice)) {
        v->clip = std::move(clip);
        // A new clip starts out stopped at zero, so the old clip's position never carries over to
        // one that may be shorter.
        v->state = VoiceState::Stopped;
        v->position = 0;
    }
}

void NullAudioBackend::SetGain(VoiceId voice, float gain) {
    if (Voice* v = Find(voice)) v->gain = gain;
}
void NullAudioBackend::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Find(voice)) v->pitch = std::max(pitch, MinimumPitch);
}
void NullAudioBackend::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = Find(voice)) v->loop = loop;
}

void NullAudioBackend::Play(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || !v->clip) return;
    v->position = 0;
    // A clip without samples is stopped at once, which lets a one-shot of it be reclaimed on the
    // next frame.
    v->state = v->clip->Samples() > 0 ? VoiceState::Playing : VoiceState::Stopped;
}

void NullAudioBackend::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        v->state = VoiceState::Stopped;
        v->position = 0;
    }
}

void NullAudioBackend::Pause(VoiceId voice) {
    if (Voice* v = Find(voice); v && v->state == VoiceState::Playing) v->state = VoiceState::Paused;
}

void NullAudioBackend::Resume(VoiceId voice) {
    if (Voice* v = Find(voice); v && v->state == VoiceState::Paused) v->state = VoiceState::Playing;
}

VoiceState NullAudioBackend::State(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->state : VoiceState::Stopped;
}

float NullAudioBackend::Offset(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? static_cast<float>(v->position) : 0.0f;
}

void NullAudioBackend::SetOffset(VoiceId voice, float seconds) {
    Voice* v = Find(voice);
    if (!v || !v->clip) return;
    // Call this after Play, which sets the position back to zero.
    v->position = std::clamp(static_cast<double>(seconds), 0.0, static_cast<double>(v->clip->Length()));
}

float NullAudioBackend::Gain(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->gain : 0.0f;
}

float NullAudioBackend::Pitch(VoiceId voice) const {
    const Voice* v = Find(voice);
    return v ? v->pitch : 0.0f;
}

// Pitch scales the time step: 0.5 s at pitch 2 moves the position by 1 s. A looping 2 s clip at
// 1.9 s, given 0.3 s at pitch 1, reaches 2.2 and wraps to 0.2, so the overshoot is kept and the
// loop does not drift.
void NullAudioBackend::Advance(Voice& v, double seconds) {
    const double length = v.clip ? v.clip->Length() : 0.0;
    v.position += seconds * v.pitch;
    if (v.position + 1e-6 < length) return;  // a microsecond of slack for float frame steps
    // The length test keeps fmod from dividing by zero, which would turn the position into NaN.
    if (v.loop && length > 0) {
        v.position = std::fmod(v.position, length);
    } else {
        v.state = VoiceState::Stopped;
        v.position = 0;
    }
}

void NullAudioBackend::Update(float seconds) {
    // Written as a negated comparison so that a NaN step is refused along with zero and negative
    // ones. Under the overall pause voices keep their Playing state and simply get no time.
    if (_allPaused || !(seconds > 0)) return;
    for (auto& [id, v] : _voices)
        if (v.state == VoiceState::Playing) Advance(v, seconds);
}

}  // namespace Engine
