#include "engine/audio/AudioClip.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#define STB_VORBIS_HEADER_ONLY
#include <stb_vorbis.h>

#include "engine/audio/WavFile.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

namespace {
bool LooksLikeOgg(const std::vector<uint8_t>& b) { return b.size() >= 4 && std::memcmp(b.data(), "OggS", 4) == 0; }

void Fail(const std::string& name, const std::string& why) {
    Log::Error("AudioClip: cannot load \"" + name + "\": " + why);
}

// Many channels (a 5.1 file) would need a layout we do not play: keep the first two.
std::vector<int16_t> FirstTwoChannels(const std::vector<int16_t>& in, int channels) {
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
    if (!WavFile::Read(bytes, wav, why)) { Fail(name, why); return nullptr; }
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
    const int frames = stb_vorbis_decode_memory(bytes.data(), static_cast<int>(bytes.size()), &channels, &rate, &decoded);
    if (frames < 0 || !decoded || channels < 1) {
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
    return !in.bad();
}

std::string AssetsFolder() {
    Runtime* rt = Runtime::Current();
    if (rt && !rt->Settings().assetsPath.empty()) return rt->Settings().assetsPath;
    if (const char* env = std::getenv("SLURP_ASSETS")) return env;
    return "assets";
}

// Resource paths are relative and stay inside the assets folder.
bool SafeResourcePath(const std::string& path) {
    std::filesystem::path p(path);
    if (path.empty() || p.is_absolute() || p.has_root_name()) return false;
    for (const auto& part : p)
        if (part == "..") return false;
    return true;
}
}  // namespace

std::shared_ptr<AudioClip> AudioClip::Create(std::string name, std::vector<int16_t> samples, int channels, int frequency) {
    if (channels < 1 || channels > 2 || frequency < 1 || samples.size() % static_cast<size_t>(channels) != 0) {
        Fail(name, "impossible layout (" + std::to_string(channels) + " channels, " + std::to_string(frequency) +
                       " Hz, " + std::to_string(samples.size()) + " samples)");
        return nullptr;
    }
    std::shared_ptr<AudioClip> clip(new AudioClip());
    clip->_name = std::move(name);
    clip->_frames = static_cast<int>(samples.size() / static_cast<size_t>(channels));
    clip->_data = std::move(samples);
    clip->_channels = channels;
    clip->_frequency = frequency;
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::CreateFromFloats(std::string name, const std::vector<float>& samples,
                                                       int channels, int frequency) {
    std::vector<int16_t> pcm(samples.size());
    for (size_t i = 0; i < samples.size(); ++i) {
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

std::shared_ptr<AudioClip> AudioClip::LoadFile(const std::string& filePath) {
    std::vector<uint8_t> bytes;
    if (!ReadBytes(filePath, bytes)) {
        Fail(filePath, "the file cannot be opened");
        return nullptr;
    }
    auto clip = Decode(bytes, filePath);
    if (clip) clip->_name = std::filesystem::path(filePath).stem().string();
    return clip;
}

std::shared_ptr<AudioClip> AudioClip::LoadResource(const std::string& resourcePath) {
    if (!SafeResourcePath(resourcePath)) {
        Fail(resourcePath, "resource paths are relative and stay inside the assets folder");
        return nullptr;
    }
    const std::filesystem::path base = std::filesystem::path(AssetsFolder()) / resourcePath;
    for (const char* ext : {"", ".wav", ".ogg"}) {
        std::filesystem::path p = base;
        p += ext;
        std::error_code ec;
        if (!std::filesystem::is_regular_file(p, ec)) continue;
        auto clip = LoadFile(p.string());
        if (clip) clip->SetPath(resourcePath);
        return clip;
    }
    Fail(resourcePath, "no such sound under " + AssetsFolder());
    return nullptr;
}

float AudioClip::Length() const {
    return _frequency > 0 ? static_cast<float>(_frames) / static_cast<float>(_frequency) : 0.0f;
}

}  // namespace Engine
