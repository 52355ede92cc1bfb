#pragma once
// A sound loaded into memory: interleaved 16-bit PCM, mono or stereo. Read from WAV (PCM 8,
// 16, 24 or 32 bit, or 32-bit float) or Ogg Vorbis files, or made in code. Shared and
// read-only once made; sources hold it by std::shared_ptr.
#include <cstdint>
#include <future>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/core/Asset.h"

namespace Engine {

class AudioClip : public Asset {
public:
    static constexpr int MaxSeconds = 600;  // longest sound a file may decode to

    // `samples` interleaved, `channels` 1 or 2, `frequency` in Hz. Null with an error naming
    // `name` when the layout is impossible.
    static std::shared_ptr<AudioClip> Create(std::string name, std::vector<int16_t> samples, int channels, int frequency);
    // Float samples in -1..1 (values beyond are clipped).
    static std::shared_ptr<AudioClip> CreateFromFloats(std::string name, const std::vector<float>& samples, int channels,
                                                       int frequency);
    // A WAV or Ogg Vorbis file, told apart by its contents. Null with an error naming the file
    // (as `label`, the file's path when empty) when it cannot be read or is not a sound we can play.
    static std::shared_ptr<AudioClip> LoadFile(const std::string& filePath, const std::string& label = {});
    // The same for the resource store: an Ogg file (music, seconds of it) is checked and
    // measured from its header at once, and its samples decoded on a worker thread when
    // `decodeAhead` (a real audio device will want them), else when first asked for (the null
    // device never asks). A stream found damaged then gives no samples, with the error.
    static std::shared_ptr<AudioClip> LoadDeferred(const std::string& filePath, const std::string& label, bool decodeAhead);
    // The bytes of a WAV or Ogg file; `name` is used in error messages and as the clip's name.
    static std::shared_ptr<AudioClip> Decode(const std::vector<uint8_t>& bytes, const std::string& name);
    // A sound from the resource store by resource path ("Sounds/Blop1": "Sounds/Blop1.wav" or
    // ".ogg" under assets/), cached there. Null with an error naming the path when missing.
    // (Resources::Load<AudioClip> is the same without the error for a missing file.)
    static std::shared_ptr<const AudioClip> LoadResource(const std::string& resourcePath);

    const std::string& Name() const { return _name; }
    int Channels() const { return _channels; }
    int Frequency() const { return _frequency; }                // Hz
    int Samples() const { return _frames; }  // per channel (from the header while decoding is deferred)
    float Length() const;                    // seconds
    // Interleaved; a deferred decode is waited for (or run) here.
    const std::vector<int16_t>& Data() const;

private:
    AudioClip() = default;
    struct Deferred {
        std::mutex mutex;
        std::shared_ptr<const std::vector<uint8_t>> bytes;  // the file, until decoded
        std::string label;                                  // the file, for messages
        std::future<std::vector<int16_t>> ahead;            // the worker's decode, when started
    };
    std::string _name;
    mutable std::vector<int16_t> _data;
    int _channels = 1;
    int _frequency = 22050;
    mutable int _frames = 0;
    mutable std::unique_ptr<Deferred> _deferred;  // samples still to decode
};

}  // namespace Engine
