#pragma once
// Our own RIFF/WAVE reader and writer (PCM and IEEE float), kept apart from AudioClip so the
// sound generator tool can write files with the same code the game reads them with.
#include <cstdint>
#include <string>
#include <vector>

namespace Engine {

struct WavData {
    int channels = 0;
    int frequency = 0;             // Hz
    std::vector<int16_t> samples;  // interleaved, converted to 16 bit
};

class WavFile {
public:
    // True when the bytes start like a RIFF/WAVE file.
    static bool LooksLikeWav(const std::vector<uint8_t>& bytes);
    // Reads PCM (8, 16, 24, 32 bit) or float (32, 64 bit) data of any channel count.
    // On failure returns false and says why in `error`.
    static bool Read(const std::vector<uint8_t>& bytes, WavData& out, std::string& error);
    // A 16-bit PCM file.
    static std::vector<uint8_t> Write16(const WavData& data);
};

}  // namespace Engine
