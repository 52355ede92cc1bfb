/*
 * Turns WAV and Ogg Vorbis bytes into 16-bit clips. LoadFile reads the bytes, Decode chooses a
 * decoder by content, and both decoders cut surplus channels before handing over to Create, which
 * checks the layout and is the one place a clip object is made. A failed step logs an error and
 * yields null, which callers pass on. Resource loads come in through the loader registered at the
 * end, which calls LoadFile.
 */
#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/assets/Resources.h"
#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"

namespace Engine {

namespace {
// The size test has to come first, so that memcmp never reads past a buffer shorter than the
// four-byte mark.
bool LooksLikeOgg(const std::vector<uint8_t>& b) { return b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0; }

void Fail(const std::string& name, const std::string& why) { Log::Error("AudioClip: cannot load \"" + name + "\": " + why); }

// Many channels (a 5.1 file) would need a layout we do not play: keep the first two.
std::vector<int16_t> FirstTwoChannels(const std::vector<int16_t>& in, int channels) {
    // Needs at least two channels, since in[i + 1] is taken from each frame. With 6 channels and
    // 12 samples it keeps indices 0, 1, 6 and 7; an incomplete frame at the end is dropped by the
    // loop condition.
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
    // Create refuses more than two channels, so the cut must happen before it and the channel
    // count must change along with the samples.
    if (wav.channels > 2) {
        Log::Warning("AudioClip: \"" + name + "\" has " + std::to_string(wav.channels) + " channels; playing the first two");
        wav.samples = FirstTwoChannels(wav.samples, wav.channels);
        wav.channels = 2;
    }
    return AudioClip::Create(name, std::move(wav.samples), wav.channels, wav.frequency);
}

std::shared_ptr<AudioClip> FromOgg(const std::vector<uint8_t>& bytes, const std::string& name) {
    int channels = 0, rate = 0;
    short* decoded = nullptr;
    // The result counts frames per channel, not single samples: 1000 stereo frames are 2000 shorts
    // in the decoded buffer.
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &decoded);
    if (frames < 0 || !decoded || channels < 1) {
        // The decoder allocates the buffer with malloc and leaves it to the caller, so both paths
        // free it; free accepts null.
        std::free(decoded);
        Fail(name, "it is not a readable Ogg Vorbis stream");
        return nullptr;
    }
    std::vector<int16_t> samples(decoded, decoded + static_cast<size_t>(frames) * static_cast<size_t>(channels));
    std::free(decoded);
    if (channels > 2) {
        samples = FirstTwoChannels(samples, channels);
        channels = 2;
    }
    return AudioClip::Create(name, std::move(samples), channels, rate);
}

bool ReadBytes(const std::string& path, std::vector<uint8_t>& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    out.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    // Reaching the end sets eof but not bad, so a normal read succeeds. An empty file also
    // succeeds here and is reported by Decode.
    return !in.bad();
}

}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<int16_t> samples, int channels, int frequency) {
    // Samples must fill whole frames: 9 samples in stereo are refused. An empty list passes and
    // gives a clip of zero frames and zero length.
    if (channels < 1 || channels > 2 || frequency < 1 || samples.size() % static_cast<size_t>(channels) != 0) {
        Fail(name, "impossible layout (" + std::to_string(channels) + " channels, " + std::to_string(frequency) + " Hz, " +
                       std::to_string(samples.size()) + " samples)");
        return nullptr;
    }
    // The constructor is private, so std::make_shared could not call it.
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    // Counted before the samples are moved away. 100 stereo samples give 50 frames.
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
        // Only NaN differs from itself; it becomes silence, because clamp would let it through to
        // the integer conversion.
        const float v = samples[i] == samples[i] ? std::clamp(samples[i], -1.0f, 1.0f) : 0.0f;
        // Scaling by 32767 keeps both ends within int16_t: 1 gives 32767, -1 gives -32767, and 0.5
        // gives 16383.5, which rounds to 16384.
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
    // Decode named the clip after the error label; a loaded file is named by its stem instead, so
    // "Sounds/Blop1.wav" becomes "Blop1".
    if (clip) clip->_name = std::filesystem::path(filePath).stem().string();
    return clip;
}

std::shared_ptr<const AudioClip> AudioClip::LoadResource(const std::string& resourcePath) {
    std::string why;
    auto asset = Resources::LoadAsset(
        resourcePath, typeid(AudioClip), [](const Asset* a) { return dynamic_cast<const AudioClip*>(a) != nullptr; }, &why);
    // Refusals and broken files were logged by the store; a missing sound is ours to report.
    if (!asset && why.ends_with("not found")) Fail(resourcePath, "no such sound (.wav or .ogg) under assets/");
    // The static cast relies on the predicate given to LoadAsset, which accepts only AudioClip
    // objects.
    return std::static_pointer_cast<const AudioClip>(asset);
}

// 22050 frames at 44100 Hz last 0.5 seconds, whatever the channel count, because frames are
// counted per channel.
float AudioClip::Length() const { return _frequency > 0 ? static_cast<float>(_frames) / static_cast<float>(_frequency) : 0.0f; }

namespace {
// WAV and Ogg files under assets/ are sound clips for the resource store.
const bool s_registered = Resources::RegisterLoader(AssetLoader{"audio clip",
                                                                {".wav", ".ogg"},
                                                                [](const std::type_info& t) { return t == typeid(AudioClip); },
                                                                [](const AssetLoadContext& c) -> std::shared_ptr<Asset> {
                                                                    // The label serves error messages, while the
                                                                    // resource path is stored only on a clip that
                                                                    // loaded; null goes back to the store as the
                                                                    // failure.
                                                                    auto clip = AudioClip::LoadFile(c.file, c.label);
                                                                    if (clip) clip->SetPath(c.path);
                                                                    return clip;
                                                                }});
}  // namespace

}  // namespace Engine
