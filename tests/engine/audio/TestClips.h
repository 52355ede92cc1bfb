#pragma once
// Clips and WAV bytes made in code for the audio tests.
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"

namespace Slurp::Test {

// A sine tone of `seconds` at `hz`, mono, `rate` samples per second, amplitude 0.5.
inline std::shared_ptr<Engine::AudioClip> Tone(float seconds, float hz = 440.0f, int rate = 22050,
                                               const std::string& name = "tone") {
    const int frames = static_cast<int>(std::lround(seconds * static_cast<float>(rate)));
    std::vector<float> s(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i)
        s[static_cast<size_t>(i)] = 0.5f * std::sin(6.2831853f * hz * static_cast<float>(i) / static_cast<float>(rate));
    return Engine::AudioClip::CreateFromFloats(name, s, 1, rate);
}

// A RIFF/WAVE file by hand: `format` 1 PCM or 3 float (0xFFFE writes the extensible form
// with that sub-format), `bits` per sample, the sample bytes as given.
inline std::vector<uint8_t> WavBytes(uint16_t format, int channels, int rate, int bits, const std::vector<uint8_t>& data,
                                     bool extensible = false) {
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto u16 = [&](uint32_t v) {
        for (int i = 0; i < 2; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
    };
    auto tag = [&](const char* t) {
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(t[i]));
    };
    const uint32_t fmtSize = extensible ? 40 : 16;
    tag("RIFF");
    u32(4 + 8 + fmtSize + 8 + 8 + static_cast<uint32_t>(data.size() + (data.size() & 1)));
    tag("WAVE");
    tag("LIST");  // a chunk we do not know comes first and is skipped
    u32(0);
    tag("fmt ");
    u32(fmtSize);
    u16(extensible ? 0xFFFE : format);
    u16(static_cast<uint32_t>(channels));
    u32(static_cast<uint32_t>(rate));
    u32(static_cast<uint32_t>(rate * channels * bits / 8));
    u16(static_cast<uint32_t>(channels * bits / 8));
    u16(static_cast<uint32_t>(bits));
    if (extensible) {
        u16(22);
        u16(static_cast<uint32_t>(bits));
        u32(0);
        u16(format);  // sub-format GUID: the format tag then the fixed tail
        const uint8_t tail[14] = {0x00, 0x00, 0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71};
        out.insert(out.end(), tail, tail + 14);
    }
    tag("data");
    u32(static_cast<uint32_t>(data.size()));
    out.insert(out.end(), data.begin(), data.end());
    if (data.size() & 1) out.push_back(0);
    return out;
}

}  // namespace Slurp::Test
