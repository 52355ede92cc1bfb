/*
 * Plays voices through OpenAL sources, with a pause over all of them and a device that sleeps in
 * silence. The two open functions make a device, then a context; when a step fails, the half-built
 * object is dropped and its destructor closes what was opened. A voice borrows a source from the
 * pool, takes its clip's shared buffer in SetClip, and wakes the device before it starts. The
 * heldByAll flag marks voices waiting for the overall pause to end. Update must run regularly,
 * since it frees the buffers of dead clips and counts the silence.
 */
#include "engine/audio/internal/OpenALAudioBackend.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define SLURP_AL_SOFT_EXTENSIONS 1  // OpenAL Soft's: the loopback device, pausing a device
#endif

#include <algorithm>
#include <chrono>
#include <future>
#include <memory>
#include <thread>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
// The header keeps these handles as void pointers so that code including it needs no OpenAL
// headers; the casts give them their types back.
ALCdevice* Dev(void* d) { return static_cast<ALCdevice*>(d); }
ALCcontext* Ctx(void* c) { return static_cast<ALCcontext*>(c); }
}  // namespace

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::OpenDefault(std::string* whyNot) {
    // The constructor is private, so std::make_unique could not call it.
    std::unique_ptr<OpenALAudioBackend> b(new OpenALAudioBackend());
    b->_device = alcOpenDevice(nullptr);
    if (!b->_device) {
        if (whyNot) *whyNot = "no sound device could be opened";
        return nullptr;
    }
#ifdef __EMSCRIPTEN__
    const ALCint* attributes = nullptr;  // the browser's audio runs at its own rate
#else
    // Attributes are pairs of key and value, ended by a zero.
    const ALCint attributes[] = {ALC_FREQUENCY, MixFrequency, 0};
#endif
    if (!b->MakeContext(attributes, whyNot)) return nullptr;
    ALCint freq = 0;
    // The requested rate is only a hint to the device, so the rate it really runs at is read back.
    alcGetIntegerv(Dev(b->_device), ALC_FREQUENCY, 1, &freq);
    b->_frequency = freq;
#ifdef SLURP_AL_SOFT_EXTENSIONS
    if (alcIsExtensionPresent(Dev(b->_device), "ALC_SOFT_pause_device")) {
        b->_pauseDevice = alcGetProcAddress(Dev(b->_device), "alcDevicePauseSOFT");
        b->_resumeDevice = alcGetProcAddress(Dev(b->_device), "alcDeviceResumeSOFT");
        // Both functions or neither: a device that could be paused but not resumed would stay
        // silent for good. SleepWhenSilent relies on this and tests only the pause function.
        if (!b->_pauseDevice || !b->_resumeDevice) b->_pauseDevice = b->_resumeDevice = nullptr;
    }
#endif
    return b;
}

std::unique_ptr<OpenALAudioBackend> OpenALAudioBackend::OpenLoopback(int frequency, std::string* whyNot) {
#ifndef SLURP_AL_SOFT_EXTENSIONS
    // A browser's OpenAL (over Web Audio) has no loopback device.
    (void)frequency;
    if (whyNot) *whyNot = "this OpenAL has no loopback device (ALC_SOFT_loopback)";
    return nullptr;
#else
    // The query and the lookups below pass a null device because the loopback device does not
    // exist until one of these functions opens it.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        if (whyNot) *whyNot = "this OpenAL has no loopback device (ALC_SOFT_loopback)";
        return nullptr;
    }
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto supported =
        reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    std::unique_ptr<OpenALAudioBackend> b(new OpenALAudioBackend());
    b->_device = open ? open(nullptr) : nullptr;
    // The order matters: each pointer is tested before it is called, and the format is checked
    // before a context is made with it.
    if (!b->_device || !render || !supported || !supported(Dev(b->_device), frequency, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        if (whyNot) *whyNot = "the loopback device does not render " + std::to_string(frequency) + " Hz float stereo";
        return nullptr;
    }
    const ALCint attributes[] = {
        ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT, ALC_FREQUENCY, frequency, 0};
    if (!b->MakeContext(attributes, whyNot)) return nullptr;
    b->_loopback = true;
    b->_frequency = frequency;
    b->_render = reinterpret_cast<void*>(render);
    return b;
#endif
}

// On failure the context may exist without being current. It stays in _context for the destructor,
// which then has no sources or buffers to delete and so only closes things.
bool OpenALAudioBackend::MakeContext(const int* attributes, std::string* whyNot) {
    _context = alcCreateContext(Dev(_device), attributes);
    if (!_context || !alcMakeContextCurrent(Ctx(_context))) {
        if (whyNot) *whyNot = "the sound device opened but no OpenAL context could be made";
        return false;
    }
    return true;
}

// The order is fixed. Sources are stopped and let go of their buffers first, because OpenAL
// refuses to delete a buffer that a source still uses. All of this needs the context, so closing
// comes last.
OpenALAudioBackend::~OpenALAudioBackend() {
    if (_context) {
        for (auto& [id, v] : _voices) _freeSources.push_back(v.source);
        for (unsigned s : _freeSources) {
            alSourceStop(s);
            alSourcei(s, AL_BUFFER, 0);
            alDeleteSources(1, &s);
        }
        for (auto& [clip, b] : _buffers) alDeleteBuffers(1, &b.buffer);
    }
    CloseWithinASecond(_context, _device);
}

// Destroying the context and closing the device join OpenAL's mixer thread, which has been
// seen hanging after the wall clock changed: closing the game waits for that one second at
// most, then goes on without it (the process is ending; the system reclaims the device).
void OpenALAudioBackend::CloseWithinASecond(void* context, void* device) {
    if (!context && !device) return;
    // Captures the two handles by value and not the object, because the thread may still be
    // running after the destructor has returned.
    auto close = [context, device] {
        if (context) {
            alcMakeContextCurrent(nullptr);
            alcDestroyContext(Ctx(context));
        }
        if (device) alcCloseDevice(Dev(device));
    };
#ifdef __EMSCRIPTEN__
    // A page has no threads (starting one aborts it), and the browser's OpenAL is Web Audio,
    // with no mixer thread to wait for: it closes at once.
    close();
#else
    // Shared with the thread, so the promise is still there to be set when the wait below has
    // given up. A future taken from a promise does not block when it is destroyed, unlike one from
    // std::async.
    auto closed = std::make_shared<std::promise<void>>();
    std::future<void> done = closed->get_future();
    std::thread([close, closed] {
        close();
        closed->set_value();
    }).detach();
    if (done.wait_for(std::chrono::seconds(1)) != std::future_status::ready)
        Log::Warning("Audio: the sound device did not close within a second; the game closes without waiting for it.");
#endif
}

VoiceId OpenALAudioBackend::CreateVoice() {
    unsigned source = 0;
    if (!_freeSources.empty()) {
        source = _freeSources.back();
        _freeSources.pop_back();
    } else {
        // Clears any earlier error. OpenAL keeps an error until it is read, and an old one would
        // be taken for a failure of the next call.
        alGetError();
        alGenSources(1, &source);
        if (alGetError() != AL_NO_ERROR) {
            // Warned once, as a busy scene could fail on every sound. Voices can still be made
            // later, when destroyed ones have put their sources back in the pool.
            if (!_warnedNoSource) Log::Warning("Audio: OpenAL has no more sources; some sounds will not play");
            _warnedNoSource = true;
            return 0;
        }
        ++_sourceCount;
    }
    // 2D: the source sits on the listener whatever the listener does.
    alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(source, AL_POSITION, 0, 0, 0);
    // A pooled source keeps the settings of its last voice, so gain, pitch and looping are set
    // back to their defaults here.
    alSourcef(source, AL_GAIN, 1);
    alSourcef(source, AL_PITCH, 1);
    alSourcei(source, AL_LOOPING, AL_FALSE);
    const VoiceId id = _next++;
    _voices[id] = Voice{source, nullptr, false};
    return id;
}

void OpenALAudioBackend::DestroyVoice(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    alSourceStop(v->source);
    // Letting go of the buffer allows it to be deleted once its clip is gone, even while the
    // source waits in the pool.
    alSourcei(v->source, AL_BUFFER, 0);
    _freeSources.push_back(v->source);
    _voices.erase(voice);
}

bool OpenALAudioBackend::IsVoice(VoiceId voice) const { return Find(voice) != nullptr; }

const OpenALAudioBackend::Voice* OpenALAudioBackend::Find(VoiceId voice) const {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

OpenALAudioBackend::Voice* OpenALAudioBackend::Find(VoiceId voice) {
    auto it = _voices.find(voice);
    return it == _voices.end() ? nullptr : &it->second;
}

// Returns the clip's buffer, filling one on first use, or 0 for a missing or empty clip, which as
// AL_BUFFER means no buffer. The table is keyed by address, and an address can be reused after a
// clip dies, so the weak pointer must confirm that it is still the same clip.
unsigned OpenALAudioBackend::BufferFor(const std::shared_ptr<const AudioClip>& clip) {
    if (!clip || clip->Samples() == 0) return 0;
    auto it = _buffers.find(clip.get());
    if (it != _buffers.end()) {
        if (it->second.clip.lock() == clip) return it->second.buffer;
        alDeleteBuffers(1, &it->second.buffer);  // an earlier clip at the same address, now gone
        _buffers.erase(it);
    }
    unsigned buffer = 0;
    alGetError();
    alGenBuffers(1, &buffer);
    const ALenum format = clip->Channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The size is in bytes: 1000 values of 16 bits make 2000.
    alBufferData(buffer, format, clip->Data().data(), static_cast<ALsizei>(clip->Data().size() * sizeof(int16_t)),
                 clip->Frequency());
    if (alGetError() != AL_NO_ERROR) {
        Log::Error("Audio: OpenAL refused the samples of \"" + clip->Name() + "\"");
        // A failed buffer is not put in the table, so the next SetClip with this clip tries again.
        alDeleteBuffers(1, &buffer);
        return 0;
    }
    _buffers[clip.get()] = Buffer{clip, buffer};
    return buffer;
}

void OpenALAudioBackend::FreeUnusedBuffers() {
    for (auto it = _buffers.begin(); it != _buffers.end();) {
        if (it->second.clip.expired()) {  // voices hold their clip, so no source uses this buffer
            alDeleteBuffers(1, &it->second.buffer);
            it = _buffers.erase(it);
        } else {
            ++it;
        }
    }
}

void OpenALAudioBackend::SetClip(VoiceId voice, std::shared_ptr<const AudioClip> clip) {
    Voice* v = Find(voice);
    if (!v) return;
    // OpenAL refuses to change the buffer of a playing or paused source, so it is stopped first.
    alSourceStop(v->source);
    alSourcei(v->source, AL_BUFFER, static_cast<ALint>(BufferFor(clip)));
    // Replaced only after the source has switched buffers: the voice keeps the old clip alive for
    // as long as its buffer is attached, which FreeUnusedBuffers depends on.
    v->clip = std::move(clip);
    v->heldByAll = false;
}

void OpenALAudioBackend::SetGain(VoiceId voice, float gain) {
    if (Voice* v = Find(voice)) alSourcef(v->source, AL_GAIN, std::max(gain, 0.0f));
}

void OpenALAudioBackend::SetPitch(VoiceId voice, float pitch) {
    if (Voice* v = Find(voice)) alSourcef(v->source, AL_PITCH, std::max(pitch, MinimumPitch));
}

void OpenALAudioBackend::SetLoop(VoiceId voice, bool loop) {
    if (Voice* v = Find(voice)) alSourcei(v->source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenALAudioBackend::Play(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || !v->clip || v->clip->Samples() == 0) return;
    // Rewinding makes Play start from the beginning even when the voice is playing or paused.
    alSourceRewind(v->source);
    if (_allPaused) {
        v->heldByAll = true;  // starts from the beginning when the pause ends
        return;
    }
    WakeDevice();
    alSourcePlay(v->source);
}

void OpenALAudioBackend::Stop(VoiceId voice) {
    if (Voice* v = Find(voice)) {
        alSourceStop(v->source);
        // Without this the end of the overall pause would start the stopped voice again.
        v->heldByAll = false;
    }
}

void OpenALAudioBackend::Pause(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v) return;
    if (v->heldByAll) {
        v->heldByAll = false;  // already paused on the device; now it stays paused
        return;
    }
    if (SourceState(v->source) == AL_PLAYING) alSourcePause(v->source);
}

void OpenALAudioBackend::Resume(VoiceId voice) {
    Voice* v = Find(voice);
    if (!v || SourceState(v->source) != AL_PAUSED || v->heldByAll) return;
    // A voice resumed during the overall pause is only marked; SetAllPaused starts it later from
    // where it stopped.
    if (_allPaused) {
        v->heldByAll = true;
    } else {
        WakeDevice();
        alSourcePlay(v->source);
    }
}

int OpenALAudioBackend::SourceState(unsigned source) const {
    // Starts as stopped, so a query that fails reads as a silent source.
    ALint state = AL_STOPPED;
    alGetSourcei(source, AL_SOURCE_STATE, &state);
    return state;
}

VoiceState OpenALAudioBackend::State(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v) return VoiceState::Stopped;
    // A held voice counts as playing. One started during the overall pause has a source that has
    // not begun, which would otherwise read as Stopped, and ReclaimOneShots would free the sound
    // before it was heard.
    if (v->heldByAll) return VoiceState::Playing;
    switch (SourceState(v->source)) {
        case AL_PLAYING: return VoiceState::Playing;
        case AL_PAUSED: return VoiceState::Paused;
        default: return VoiceState::Stopped;
    }
}

float OpenALAudioBackend::Offset(VoiceId voice) const {
    const Voice* v = Find(voice);
    if (!v) return 0.0f;
    ALfloat seconds = 0;
    alGetSourcef(v->source, AL_SEC_OFFSET, &seconds);
    return seconds;
}

void OpenALAudioBackend::SetOffset(VoiceId voice, float seconds) {
    Voice* v = Find(voice);
    if (!v || !v->clip) return;
    alSourcef(v->source, AL_SEC_OFFSET, std::clamp(seconds, 0.0f, v->clip->Length()));
}

void OpenALAudioBackend::SetListenerGain(float gain) { alListenerf(AL_GAIN, std::max(gain, 0.0f)); }

void OpenALAudioBackend::SetAllPaused(bool paused) {
    // AudioSystem passes on the combined pause whenever either reason changes, so the same value
    // can arrive twice.
    if (paused == _allPaused) return;
    _allPaused = paused;
    if (!paused) WakeDevice();
    for (auto& [id, v] : _voices) {
        // Only voices playing at this moment are marked. With one playing and another paused by
        // its own Pause call, the end of the overall pause restarts the first and leaves the
        // second paused.
        if (paused && SourceState(v.source) == AL_PLAYING) {
            alSourcePause(v.source);
            v.heldByAll = true;
        } else if (!paused && v.heldByAll) {
            alSourcePlay(v.source);
            v.heldByAll = false;
        }
    }
}

void OpenALAudioBackend::Update(float seconds) {
    FreeUnusedBuffers();
    SleepWhenSilent(seconds);
}

bool OpenALAudioBackend::AnyVoicePlaying() const {
    // Asks the sources and not State, which reports held voices as playing; that way the device
    // can sleep during the overall pause.
    for (const auto& [id, v] : _voices)
        if (SourceState(v.source) == AL_PLAYING) return true;
    return false;
}

// A device that plays nothing still mixes silence, its thread waking some 40 times a second;
// after a while with nothing playing (every sound ended, the music off, or all held while the
// window is in the background) it sleeps until the next sound.
void OpenALAudioBackend::SleepWhenSilent(float seconds) {
    // A loopback device never has the pause function set, so it does not sleep.
    if (!_pauseDevice || _deviceAsleep) return;
    if (AnyVoicePlaying()) {
        _silentFor = 0;
        return;
    }
    // Silence has to be unbroken, as one playing voice sets the count back to zero. At 0.016 s a
    // frame the device sleeps after about 125 silent frames.
    _silentFor += std::max(seconds, 0.0f);
    if (_silentFor < SilenceBeforeSleep) return;
#ifdef SLURP_AL_SOFT_EXTENSIONS
    reinterpret_cast<LPALCDEVICEPAUSESOFT>(_pauseDevice)(Dev(_device));
    _deviceAsleep = true;
#endif
}

// Before any source plays: a woken device starts mixing at once, with its buffer empty, so
// the sound is not late.
void OpenALAudioBackend::WakeDevice() {
    // Reset even when the device is awake, so a sound starting after 1.9 s of silence is not
    // followed by sleep on the next frame.
    _silentFor = 0;
    if (!_deviceAsleep) return;
#ifdef SLURP_AL_SOFT_EXTENSIONS
    reinterpret_cast<LPALCDEVICERESUMESOFT>(_resumeDevice)(Dev(_device));
#endif
    _deviceAsleep = false;
}

bool OpenALAudioBackend::RenderSamples(float* out, int frames) {
    // With no frames to mix, or on the default device, this returns false and leaves the output
    // untouched.
    if (!_loopback || !_render || frames <= 0) return false;
#ifdef SLURP_AL_SOFT_EXTENSIONS
    reinterpret_cast<LPALCRENDERSAMPLESSOFT>(_render)(Dev(_device), out, frames);
    return true;
#else
    (void)out;
    return false;
#endif
}

}  // namespace Engine
