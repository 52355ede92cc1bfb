/*
 * Turns WAV and Ogg Vorbis bytes into clips of interleaved 16-bit samples. The format is picked
 * from the leading bytes, and each path ends in Create, except for a deferred Ogg, which is filled
 * in from its header and gets its samples on the first Data call. That call takes the result of
 * the worker thread if one was started and decodes on the spot otherwise. Failures are logged
 * under the clip's name or label and come back as null or as an empty sample list. A static
 * registration at the end connects the deferred path to the resource store.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#include <vorbis/vorbisfile.h>

#include "engine/assets/Resources.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace {
bool LooksLikeOgg(const std::vector<uint8_t>& b) { return b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0; }

void Fail(const std::string& name, const std::string& why) { Log::Error("AudioClip: cannot load \"" + name + "\": " + why); }

// Many channels (a 5.1 file) would need a layout we do not play: keep the first two.
std::vector<int16_t> FirstTwoChannels(const std::vector<int16_t>& in, int channels) {
    // Needs at least two channels, since in[i + 1] must belong to the same frame. With 6 channels
    // and 12 samples, i takes 0 and 6, so samples 0, 1, 6 and 7 are kept; an incomplete last frame
    // is dropped.
    std::vector<int16_t> out;
    out.reserve(in.size() / static_cast<size_t>(channels) * 2);
    for (size_t i = 0; i + static_cast<size_t>(channels) <= in.size(); i += static_cast<size_t>(channels)) {
        out.push_back(in[i]);
        out.push_back(in[i + 1]);
    }
    return out;
}

std::shared_ptr<AudioClip> FromWav(const std::vector<uint8_t>& bytes, const std::string& name) {
    WavData wav;
    std::string why;
    if (!WavFile::Read(bytes, wav, why)) {
        Fail(name, why);
        return nullptr;
    }
    if (wav.channels > 2) {
        Log::Warning("AudioClip: \"" + name + "\" has " + std::to_string(wav.channels) + " channels; playing the first two");
        // The original channel count is the step between frames, so it may only be overwritten
        // after this call.
        wav.samples = FirstTwoChannels(wav.samples, wav.channels);
        wav.channels = 2;
    }
    return AudioClip::Create(name, std::move(wav.samples), wav.channels, wav.frequency);
}

// libvorbisfile reads from our memory buffer through these.
struct OggSource {
    // Borrowed: the vector must outlive the decoder that reads through it.
    const std::vector<uint8_t>* bytes;
    // Never passes the end of the bytes, because reads are cut to what is left and seeks outside
    // are refused. The subtraction in OggRead relies on this, as it is unsigned.
    size_t at = 0;
};
// Follows fread: the result counts items, not bytes. Asked for 4096 items of size 1 with 100 bytes
// left, it copies 100 and returns 100; at the end it returns 0, which the library takes as end of
// data.
size_t OggRead(void* out, size_t size, size_t count, void* source) {
    auto* s = static_cast<OggSource*>(source);
    const size_t want = size * count, left = s->bytes->size() - s->at, n = std::min(want, left);
    std::memcpy(out, s->bytes->data() + s->at, n);
    s->at += n;
    return size ? n / size : 0;
}
// Follows fseek: 0 on success, -1 with the position unchanged when the target is outside the data.
// Seeking is what lets ov_pcm_total find the length without decoding the stream.
int OggSeek(void* source, ogg_int64_t offset, int whence) {
    auto* s = static_cast<OggSource*>(source);
    const ogg_int64_t size = static_cast<ogg_int64_t>(s->bytes->size());
    ogg_int64_t to = whence == SEEK_SET ? offset : whence == SEEK_CUR ? static_cast<ogg_int64_t>(s->at) + offset : size + offset;
    if (to < 0 || to > size) return -1;
    s->at = static_cast<size_t>(to);
    return 0;
}
long OggTell(void* source) { return static_cast<long>(static_cast<OggSource*>(source)->at); }

// What an Ogg stream's header promises: checked at once, before any sample is decoded.
struct OggHeader {
    int channels = 0;  // in the stream
    long rate = 0;
    ogg_int64_t frames = 0;
};

bool ReadOggHeader(const std::vector<uint8_t>& bytes, const std::string& name, OggHeader& out) {
    OggSource source{&bytes};
    OggVorbis_File file;
    // The null entry is the close callback: ov_clear then frees only the decoder's own state and
    // leaves the bytes alone, so they can be opened again for decoding.
    const ov_callbacks callbacks{OggRead, OggSeek, nullptr, OggTell};
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) {
        Fail(name, "it is not a readable Ogg Vorbis stream");
        return false;
    }
    const vorbis_info* info = ov_info(&file, -1);
    // The info belongs to the open decoder, so its values are copied out before ov_clear. A
    // missing info gives 0 channels, which the range check below rejects.
    out.channels = info ? info->channels : 0;
    out.rate = info ? info->rate : 0;
    out.frames = ov_pcm_total(&file, -1);
    ov_clear(&file);
    if (out.channels < 1 || out.rate < 1 || out.rate > 384000) {
        Fail(name, "its Vorbis header is impossible (" + std::to_string(out.channels) + " channels, " + std::to_string(out.rate) +
                       " Hz)");
        return false;
    }
    if (out.frames < 0) out.frames = 0;  // unknown until decoded
    // Compared in 64 bits: at 44100 Hz the limit is 26,460,000 frames. Together with the rate
    // limit above, it keeps the count at or below 230,400,000, so the later cast to int cannot
    // overflow.
    if (out.frames > static_cast<ogg_int64_t>(AudioClip::MaxSeconds) * out.rate) {
        Fail(name, "it is longer than the " + std::to_string(AudioClip::MaxSeconds) + " seconds a sound may last");
        return false;
    }
    if (out.channels > 2)
        Log::Warning("AudioClip: \"" + name + "\" has " + std::to_string(out.channels) + " channels; playing the first two");
    return true;
}

// The samples of a stream whose header was read, at most two channels; empty (with the error)
// when the stream turns out damaged. Safe on any thread.
std::vector<int16_t> DecodeOgg(const std::vector<uint8_t>& bytes, const std::string& name) {
    OggSource source{&bytes};
    OggVorbis_File file;
    const ov_callbacks callbacks{OggRead, OggSeek, nullptr, OggTell};
    if (ov_open_callbacks(&source, &file, nullptr, 0, callbacks) != 0) {
        Fail(name, "it is not a readable Ogg Vorbis stream");
        return {};
    }
    const vorbis_info* info = ov_info(&file, -1);
    // The fallback of 1 keeps the remainder taken after the loop from dividing by zero.
    const int channels = info ? info->channels : 1;
    const long rate = info ? info->rate : 1;
    // A sound of the game is seconds long; a stream claiming more than this is refused as it
    // decodes rather than taking the memory.
    const size_t maxSamples =
        static_cast<size_t>(AudioClip::MaxSeconds) * static_cast<size_t>(rate) * static_cast<size_t>(channels);
    std::vector<int16_t> samples;
    char buffer[16384];
    for (int section = 0;;) {
        // Asks for little-endian, 2-byte, signed samples. A call returns the number of bytes
        // written, often less than the buffer holds, so the loop runs until 0 marks the end.
        const long n = ov_read(&file, buffer, sizeof buffer, 0, 2, 1, &section);
        if (n == 0) break;
        if (n < 0) {
            if (n == OV_HOLE) continue;  // a gap in the data: play on past it
            ov_clear(&file);
            Fail(name, "its Vorbis data is damaged");
            return {};
        }
        const size_t count = static_cast<size_t>(n) / sizeof(int16_t);
        // Tested before growing the vector, and counted over all channels of the stream because
        // the extra ones are only dropped at the end.
        if (samples.size() + count > maxSamples) {
            ov_clear(&file);
            Fail(name, "it is longer than the " + std::to_string(AudioClip::MaxSeconds) + " seconds a sound may last");
            return {};
        }
        const size_t at = samples.size();
        samples.resize(at + count);
        std::memcpy(samples.data() + at, buffer, count * sizeof(int16_t));
        // Chained streams may switch layout midway. One interleaved buffer can hold only one
        // channel count, so the whole decode is given up.
        if (ov_info(&file, -1) && ov_info(&file, -1)->channels != channels) {
            ov_clear(&file);
            Fail(name, "its channel count changes inside the stream");
            return {};
        }
    }
    ov_clear(&file);
    // Keeps whole frames only, as Create refuses a sample count that channels does not divide: 7
    // stereo samples become 6.
    samples.resize(samples.size() - samples.size() % static_cast<size_t>(channels));
    if (samples.empty()) {
        Fail(name, "it holds no sound");
        return {};
    }
    if (channels > 2) samples = FirstTwoChannels(samples, channels);
    return samples;
}

std::shared_ptr<AudioClip> FromOgg(const std::vector<uint8_t>& bytes, const std::string& name) {
    OggHeader header;
    if (!ReadOggHeader(bytes, name, header)) return nullptr;
    std::vector<int16_t> samples = DecodeOgg(bytes, name);
    if (samples.empty()) return nullptr;
    // The same cap of two channels that DecodeOgg applies to the samples, so count and data agree.
    return AudioClip::Create(name, std::move(samples), std::min(header.channels, 2), static_cast<int>(header.rate));
}

bool ReadBytes(const std::string& path, std::vector<uint8_t>& out) {
    std::error_code ec;
    // The error code overload returns false for a missing path instead of throwing. An empty file
    // passes and yields no bytes, which Decode then reports.
    if (!std::filesystem::is_regular_file(path, ec)) return false;  // a folder would throw as it is read
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    return !in.bad();
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<int16_t> samples, int channels, int frequency) {
    // The channel range is tested first, so the remainder is never taken by zero. An empty sample
    // list is accepted and makes a clip of zero frames.
    if (channels < 1 || channels > 2 || frequency < 1 || samples.size() % static_cast<size_t>(channels) != 0) {
        Fail(name, "impossible layout (" + std::to_string(channels) + " channels, " + std::to_string(frequency) + " Hz, " +
                       std::to_string(samples.size()) + " samples)");
        return nullptr;
    }
    // The constructor is private, which rules out std::make_shared.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    // Must come before the samples are moved away on the next line.
    clip->_frames = static_cast<int>(samples.size() / static_cast<size_t>(channels));
    clip->_data = std::move(samples);
    clip->_channels = channels;
    clip->_frequency = frequency;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateFromFloats(std::string name, const std::vector<float>& samples, int channels,
                                                       int frequency) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
        // Only NaN differs from itself; it becomes silence, since clamp would let it through and
        // rounding it has no defined result. In range, 1 gives 32767, -1 gives -32767 and 0.5
        // gives 16384.
        const float v = samples[i] == samples[i] ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
        pcm[i] = static_cast<int16_t>(std::lround(v * 32767.0f));
    }
    return Create(std::move(name), std::move(pcm), channels, frequency);
}

std::shared_ptr<AudioClip> AudioClip::Decode(const std::vector<uint8_t>& bytes, const std::string& name) {
    if (WavFile::LooksLikeWav(bytes)) return FromWav(bytes, name);
    if (LooksLikeOgg(bytes)) return FromOgg(bytes, name);
    Fail(name, bytes.empty() ? "the file is empty" : "it is neither a WAV nor an Ogg Vorbis file");
    return nullptr;
}

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& filePath, const std::string& label) {
    const std::string& name = label.empty() ? filePath : label;
    std::vector<uint8_t> bytes;
    if (!ReadBytes(filePath, bytes)) {
        Fail(name, "the file cannot be opened");
        return nullptr;
    }
    auto clip = Decode(bytes, name);
    // The label serves the messages only; the finished clip is named after the file without folder
    // or extension, so "Sounds/Blop1.wav" becomes "Blop1".
    if (clip) clip->_name = std::filesystem::path(filePath).stem().string();
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadDeferred(const std::string& filePath, const std::string& label, bool decodeAhead) {
    const std::string& name = label.empty() ? filePath : label;
    auto bytes = std::make_shared<std::vector<uint8_t>>();
    if (!ReadBytes(filePath, *bytes)) {
        Fail(name, "the file cannot be opened");
        return nullptr;
    }
    if (!LooksLikeOgg(*bytes)) return LoadFile(filePath, label);  // a WAV is decoded as it is read
    OggHeader header;
    if (!ReadOggHeader(*bytes, name, header)) return nullptr;
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::filesystem::path(filePath).stem().string();
    clip->_channels = std::min(header.channels, 2);
    clip->_frequency = static_cast<int>(header.rate);
    // 0 when the header gave no length; Data replaces it with the decoded count.
    clip->_frames = static_cast<int>(header.frames);
    clip->_deferred = std::make_unique<Deferred>();
    clip->_deferred->bytes = bytes;
    clip->_deferred->label = name;
#ifdef __EMSCRIPTEN__
    decodeAhead = false;  // a page has no threads (starting one aborts it): decoded when first asked for
#endif
    // The worker holds its own share of the bytes and a copy of the name, and never touches the
    // clip. A future from std::async waits in its destructor, so destroying the clip early blocks
    // until the decode ends.
    if (decodeAhead)
        clip->_deferred->ahead = std::async(std::launch::async, [bytes, name] { return DecodeOgg(*bytes, name); });
    return clip;
}

const std::vector<int16_t>& AudioClip::Data() const {
    if (!_deferred) return _data;
    // Concurrent first callers queue here: one decodes, the others then find the samples ready.
    std::lock_guard lock(_deferred->mutex);
    // Bytes still held mean not decoded yet. Dropping them below frees the compressed file and
    // ensures the future is read only once, as a second get is not allowed. A damaged stream
    // leaves empty samples and is not tried again.
    if (_deferred->bytes) {
        _data = _deferred->ahead.valid() ? _deferred->ahead.get() : DecodeOgg(*_deferred->bytes, _deferred->label);
        _deferred->bytes.reset();
        _frames = static_cast<int>(_data.size() / static_cast<size_t>(_channels));
    }
    return _data;
}

std::shared_ptr<const AudioClip> AudioClip::LoadResource(const std::string& resourcePath) {
    std::string why;
    // The predicate tells the store which assets count as clips; the static cast at the end relies
    // on it.
    auto asset = Resources::LoadAsset(
        resourcePath, typeid(AudioClip), [](const Asset* a) { return dynamic_cast<const AudioClip*>(a) != nullptr; }, &why);
    // Refusals and broken files were logged by the store; a missing sound is ours to report.
    if (!asset && why.ends_with("not found")) Fail(resourcePath, "no such sound (.wav or .ogg) under assets/");
    return std::static_pointer_cast<const AudioClip>(asset);
}

// For a deferred clip this uses the header's frame count until Data has run. 22050 frames at 44100
// Hz give 0.5 seconds.
float AudioClip::Length() const { return _frequency > 0 ? static_cast<float>(_frames) / static_cast<float>(_frequency) : 0.0f; }

namespace {
// WAV and Ogg files under assets/ are sound clips for the resource store.
const bool s_registered = Resources::RegisterLoader(AssetLoader{"audio clip",
                                                                {".wav", ".ogg"},
                                                                [](const std::type_info& t) { return t == typeid(AudioClip); },
                                                                [](const AssetLoadContext& c) -> std::shared_ptr<Asset> {
                                                                    // Only a device that plays wants the samples soon.
                                                                    Runtime* rt = Runtime::Current();
                                                                    // With no runtime, or a headless one, no worker is
                                                                    // started and the samples wait for the first Data
                                                                    // call.
                                                                    const bool ahead = rt && !rt->Settings().headless;
                                                                    auto clip = AudioClip::LoadDeferred(c.file, c.label, ahead);
                                                                    if (clip) clip->SetPath(c.path);
                                                                    return clip;
                                                                }});
}  // namespace

}  // namespace Engine
