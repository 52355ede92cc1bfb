/*
 * Converts between RIFF/WAVE bytes and interleaved 16-bit samples. Read checks the header, then
 * walks the chunks: the format chunk fills a Format, and the data chunk is decoded with it through
 * Sample, which ends the walk. Write16 lays down a fixed 44-byte header followed by the samples.
 * Numbers are assembled byte by byte in little-endian order, so that part doesn't depend on the
 * machine.
 */
#include "engine/audio/WavFile.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace Engine {

namespace {
constexpr uint16_t FormatPcm = 1;
constexpr uint16_t FormatFloat = 3;
constexpr uint16_t FormatExtensible = 0xFFFE;

uint32_t U32(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }

void Put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}
void Put16(std::vector<uint8_t>& out, uint16_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}
void PutTag(std::vector<uint8_t>& out, const char* tag) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(tag[i]));
}

// Clamping comes before scaling so that loud input can't overflow 16 bits. 0.5 becomes 16384, and
// both 2.0 and 1.0 become 32767. The scale is symmetric, so -1.0 gives -32767.
int16_t FromFloat(double v) {
    if (!(v == v)) return 0;  // NaN
    return static_cast<int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

// Filled by ReadFormat, which lets through only the tag and bit depth pairs that Sample can
// decode.
struct Format {
    uint16_t tag = 0;
    int channels = 0;
    int frequency = 0;
    int bits = 0;
};

// One sample of `f` at `p`, as 16 bit.
int16_t Sample(const Format& f, const uint8_t* p) {
    if (f.tag == FormatFloat) {
        if (f.bits == 32) {
            float v;
            std::memcpy(&v, p, 4);
            return FromFloat(v);
        }
        double v;
        std::memcpy(&v, p, 8);
        return FromFloat(v);
    }
    switch (f.bits) {
        // Moves the midpoint 128 to 0 and widens: 0 becomes -32768 and 255 becomes 32512.
        case 8: return static_cast<int16_t>((p[0] - 128) << 8);  // 8-bit WAV is unsigned
        case 16: return static_cast<int16_t>(U16(p));
        // Little-endian samples have their top 16 bits in the last two bytes, so 24 bit skips one
        // byte and 32 bit skips two. The low bits are cut off, not rounded.
        case 24: return static_cast<int16_t>(U16(p + 1));
        default: return static_cast<int16_t>(U16(p + 2));
    }
}

// Expects `size` readable bytes at `p`. Passing it guarantees at least one channel and at least 8
// bits per sample, which keeps the frame size in Read above zero.
bool ReadFormat(const uint8_t* p, uint32_t size, Format& f, std::string& error) {
    if (size < 16) {
        error = "its format chunk is too short";
        return false;
    }
    f.tag = U16(p);
    f.channels = U16(p + 2);
    f.frequency = static_cast<int>(U32(p + 4));
    f.bits = U16(p + 14);
    // An extensible chunk too short to hold a sub-format keeps its own tag and is refused below.
    if (f.tag == FormatExtensible && size >= 26) f.tag = U16(p + 24);  // the sub-format's first two bytes
    const bool pcm = f.tag == FormatPcm && (f.bits == 8 || f.bits == 16 || f.bits == 24 || f.bits == 32);
    const bool flt = f.tag == FormatFloat && (f.bits == 32 || f.bits == 64);
    if (!pcm && !flt) {
        error = "its sample format (tag " + std::to_string(f.tag) + ", " + std::to_string(f.bits) + " bit) is not PCM or float";
        return false;
    }
    // A rate too large for int turns negative in the cast above, so this test catches it too.
    if (f.channels < 1 || f.frequency < 1) {
        error = "it declares no channels or no sample rate";
        return false;
    }
    return true;
}
}  // namespace

bool WavFile::LooksLikeWav(const std::vector<uint8_t>& b) {
    return b.size() >= 12 && std::memcmp(b.data(), "RIFF", 4) == 0 && std::memcmp(b.data() + 8, "WAVE", 4) == 0;
}

// Once the data chunk is found `out` is filled and later chunks are ignored; on failure it is left
// untouched.
bool WavFile::Read(const std::vector<uint8_t>& b, WavData& out, std::string& error) {
    if (!LooksLikeWav(b)) {
        error = "it has no RIFF/WAVE header";
        return false;
    }
    Format f;
    bool haveFormat = false;
    size_t pos = 12;
    while (pos + 8 <= b.size()) {
        const uint8_t* chunk = b.data() + pos;
        const uint32_t size = U32(chunk + 4);
        const size_t body = pos + 8;
        // Comparing with the bytes left, instead of adding size to body, can't overflow. The loop
        // condition keeps body within the file, so the subtraction can't wrap.
        if (size > b.size() - body) {
            error = "a chunk runs past the end of the file";
            return false;
        }
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            if (!ReadFormat(chunk + 8, size, f, error)) return false;
            haveFormat = true;
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (!haveFormat) {
                error = "its data comes before its format";
                return false;
            }
            const size_t bytesPerFrame = static_cast<size_t>(f.bits / 8) * static_cast<size_t>(f.channels);
            // Rounds down, so a cut-off last frame is dropped: 10 bytes of 16-bit stereo give 2
            // frames and leave 2 bytes unread.
            const size_t frames = size / bytesPerFrame;
            out.channels = f.channels;
            out.frequency = f.frequency;
            out.samples.resize(frames * static_cast<size_t>(f.channels));
            for (size_t i = 0; i < out.samples.size(); ++i) out.samples[i] = Sample(f, b.data() + body + i * (f.bits / 8));
            return true;
        }
        // The pad byte isn't counted in size: a body at 20 with 5 bytes puts the next chunk at 26.
        // Unknown chunks are skipped this way.
        pos = body + size + (size & 1u);  // chunks are padded to an even size
    }
    error = haveFormat ? "it has no data chunk" : "it has no format chunk";
    return false;
}

std::vector<uint8_t> WavFile::Write16(const WavData& d) {
    const uint32_t dataBytes = static_cast<uint32_t>(d.samples.size() * 2);
    std::vector<uint8_t> out;
    out.reserve(44 + dataBytes);
    PutTag(out, "RIFF");
    // The RIFF size leaves out its own 8-byte header: 4 for the WAVE tag, 24 for the format chunk
    // and 8 for the data header make 36. Samples take 2 bytes each, so no padding is needed.
    Put32(out, 36 + dataBytes);
    PutTag(out, "WAVE");
    PutTag(out, "fmt ");
    Put32(out, 16);
    Put16(out, FormatPcm);
    Put16(out, static_cast<uint16_t>(d.channels));
    Put32(out, static_cast<uint32_t>(d.frequency));
    Put32(out, static_cast<uint32_t>(d.frequency * d.channels * 2));  // bytes per second
    Put16(out, static_cast<uint16_t>(d.channels * 2));                // bytes per frame
    Put16(out, 16);
    PutTag(out, "data");
    Put32(out, dataBytes);
    for (int16_t s : d.samples) Put16(out, static_cast<uint16_t>(s));
    return out;
}

}  // namespace Engine
