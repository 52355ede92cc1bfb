// Reading sounds: the WAV sample formats we accept, files we refuse (with the file named),
// resource paths, and the generated game sounds.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "OggBytes.h"
#include "TestClips.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/WavFile.h"
#include "support/TestEngine.h"

using namespace Engine;
using Slurp::Test::WavBytes;

namespace {

class AudioClipTest : public Slurp::Test::EngineTest {};

// Every format holds the same two frames: full-scale positive, then half-scale negative.
TEST_F(AudioClipTest, ReadsEveryPcmAndFloatLayout) {
    // Copies the raw bytes of two floats, which is how a mono float WAV stores two frames.
    auto f32 = [](float a, float b) {
        std::vector<uint8_t> d(8);
        std::memcpy(d.data(), &a, 4);
        std::memcpy(d.data() + 4, &b, 4);
        return d;
    };
    struct Case {
        const char* name;
        uint16_t format;
        int bits;
        std::vector<uint8_t> data;
        bool extensible;
    };
    // In the 16-bit case FF 7F is 0x7FFF, or 32767, and 00 C0 is 0xC000, or -16384. The 24-bit and
    // 32-bit cases put the same two bytes at the top of a wider little-endian sample. Eight-bit
    // samples are unsigned around 128, so 0x40 is (64 - 128) * 256 = -16384.
    const Case cases[] = {
        {"8-bit unsigned", 1, 8, {0xFF, 0x40}, false},
        {"16-bit", 1, 16, {0xFF, 0x7F, 0x00, 0xC0}, false},
        {"24-bit", 1, 24, {0x00, 0xFF, 0x7F, 0x00, 0x00, 0xC0}, false},
        {"32-bit", 1, 32, {0x00, 0x00, 0xFF, 0x7F, 0x00, 0x00, 0x00, 0xC0}, false},
        {"32-bit float", 3, 32, f32(1.0f, -0.5f), false},
        {"extensible 16-bit", 1, 16, {0xFF, 0x7F, 0x00, 0xC0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto clip = AudioClip::Decode(WavBytes(c.format, 1, 8000, c.bits, c.data, c.extensible), c.name);
        ASSERT_TRUE(clip) << log.Dump();
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->Frequency(), 8000);
        ASSERT_EQ(clip->Samples(), 2);
        // The tolerance is one 8-bit step: 0xFF becomes (255 - 128) * 256 = 32512, which is 255
        // short of full scale.
        EXPECT_NEAR(clip->Data()[0], 32767, 256);
        EXPECT_NEAR(clip->Data()[1], -16384, 256);
    }
}

TEST_F(AudioClipTest, StereoLengthIsFramesOverRate) {
    WavData d{2, 22050, std::vector<int16_t>(22050 * 2 / 2)};  // half a second of stereo
    auto clip = AudioClip::Decode(WavFile::Write16(d), "stereo");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), 2);
    // Samples() counts frames, not stored values: 22050 interleaved values over two channels are
    // 11025 frames, and 11025 / 22050 is half a second.
    EXPECT_EQ(clip->Samples(), 11025);
    EXPECT_FLOAT_EQ(clip->Length(), 0.5f);
}

TEST_F(AudioClipTest, WriterAndReaderAgree) {
    // Both ends of the 16-bit range are included because -32768 has no positive counterpart, so a
    // round trip that scaled or clamped evenly would change it.
    WavData d{1, 22050, {0, 1000, -1000, 32767, -32768}};
    WavData back;
    std::string why;
    ASSERT_TRUE(WavFile::Read(WavFile::Write16(d), back, why)) << why;
    EXPECT_EQ(back.samples, d.samples);
    EXPECT_EQ(back.frequency, 22050);
}

TEST_F(AudioClipTest, BadFilesAreRefusedWithTheirNameAndReason) {
    std::vector<uint8_t> good = WavBytes(1, 1, 8000, 16, {0, 0, 0, 0});
    // The sizes in the header still count the three bytes cut off here, so the reader has to
    // compare them with what is really there.
    std::vector<uint8_t> truncated(good.begin(), good.end() - 3);
    std::vector<uint8_t> noData(good.begin(), good.begin() + 12 + 8 + 8 + 16);
    // The "OggS" start sends these bytes to the Ogg reader, so the refusal must come from there
    // and not from the check for an unknown format.
    std::vector<uint8_t> oggGarbage = {'O', 'g', 'g', 'S', 1, 2, 3, 4, 5, 6, 7, 8};
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* reason;
    };
    const Case cases[] = {
        {"empty.wav", {}, "the file is empty"},
        {"text.wav", {'h', 'e', 'l', 'l', 'o'}, "neither a WAV nor an Ogg"},
        {"truncated.wav", truncated, "runs past the end"},
        {"nodata.wav", noData, "no data chunk"},
        {"adpcm.wav", WavBytes(2, 1, 8000, 4, {0, 0}), "not PCM or float"},
        {"norate.wav", WavBytes(1, 1, 0, 16, {0, 0}), "no sample rate"},
        {"broken.ogg", oggGarbage, "not a readable Ogg Vorbis stream"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without this an error left by an earlier case could satisfy the checks of this one.
        log.Clear();
        EXPECT_FALSE(AudioClip::Decode(c.bytes, c.name));
        EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("\"") + c.name + "\"")) << log.Dump();
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.reason)) << log.Dump();
    }
}

TEST_F(AudioClipTest, MoreThanTwoChannelsKeepTheFirstTwo) {
    // one frame of four channels: 1, 2, 3, 4 (16 bit)
    auto clip = AudioClip::Decode(WavBytes(1, 4, 8000, 16, {1, 0, 2, 0, 3, 0, 4, 0}), "quad");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->Channels(), 2);
    // The extra channels are dropped, not mixed in: blending 3 and 4 into the pair would change
    // these values.
    EXPECT_EQ(clip->Data(), (std::vector<int16_t>{1, 2}));
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"quad\" has 4 channels"));
}

TEST_F(AudioClipTest, ImpossibleLayoutsInCodeAreRefused) {
    // Three values cannot fill whole stereo frames; one would be left over.
    EXPECT_FALSE(AudioClip::Create("odd", {1, 2, 3}, 2, 22050));
    EXPECT_FALSE(AudioClip::Create("zero rate", {1}, 1, 0));
    EXPECT_FALSE(AudioClip::Create("six", {}, 6, 22050));
    EXPECT_EQ(log.Count(LogLevel::Error), 3u);
}

TEST_F(AudioClipTest, FilesAndResourcePaths) {
    // The process id keeps test processes that run at the same time out of each other's folder.
    const auto dir = std::filesystem::temp_directory_path() / ("slurp_audio_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir / "Sounds");
    const auto bytes = WavFile::Write16({1, 22050, std::vector<int16_t>(2205)});
    std::ofstream(dir / "Sounds" / "Pop.wav", std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // The test runtime has no assets folder of its own: the environment names it.
    const char* old = std::getenv("SLURP_ASSETS");
    // Copied before setenv, which may invalidate the pointer getenv returned. Afterwards the old
    // pointer serves only to tell an unset variable from an empty one.
    const std::string previous = old ? old : "";
    setenv("SLURP_ASSETS", dir.c_str(), 1);

    auto clip = AudioClip::LoadResource("Sounds/Pop");
    ASSERT_TRUE(clip) << log.Dump();
    EXPECT_EQ(clip->Path(), "Sounds/Pop");
    EXPECT_EQ(clip->Name(), "Pop");
    // 2205 frames at 22050 a second.
    EXPECT_FLOAT_EQ(clip->Length(), 0.1f);

    EXPECT_FALSE(AudioClip::LoadResource("Sounds/Missing"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Sounds/Missing\""));
    EXPECT_FALSE(AudioClip::LoadResource("../Sounds/Pop"));
    // This file does exist, but LoadResource takes only paths relative to the assets folder;
    // LoadFile is the call for plain file paths.
    EXPECT_FALSE(AudioClip::LoadResource((dir / "Sounds" / "Pop.wav").string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "refused to load \"../Sounds/Pop\""));
    auto again = AudioClip::LoadResource("Sounds/Pop");
    EXPECT_EQ(again, clip);  // cached by the resource store
    auto broken = dir / "Sounds" / "Broken.wav";
    // The temporary stream closes at the end of the statement, so the text is in the file before
    // the load below reads it.
    std::ofstream(broken) << "not a sound";
    EXPECT_FALSE(AudioClip::LoadResource("Sounds/Broken"));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Sounds/Broken.wav\": it is neither a WAV nor an Ogg")) << log.Dump();
    EXPECT_FALSE(AudioClip::LoadFile((dir / "nothing.wav").string()));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "nothing.wav\": the file cannot be opened"));
    // The environment belongs to the whole process, so tests that run later would otherwise look
    // for assets in the folder removed below.
    if (old) setenv("SLURP_ASSETS", previous.c_str(), 1);
    else unsetenv("SLURP_ASSETS");
    std::filesystem::remove_all(dir);
}

// Ogg Vorbis through libvorbisfile: a real stream decodes to its length, rate and level; more
// than two channels keep the first two.
TEST_F(AudioClipTest, OggVorbisStreamsDecodeToTheirLengthAndLevel) {
    struct Case {
        int channels, rate;
    };
    for (Case c : {Case{1, 22050}, Case{2, 44100}, Case{4, 22050}}) {
        SCOPED_TRACE(std::to_string(c.channels) + " channels at " + std::to_string(c.rate));
        log.Clear();
        auto clip = AudioClip::Decode(Slurp::Test::OggBytes(0.5f, c.channels, c.rate), "tone.ogg");
        ASSERT_TRUE(clip) << log.Dump();
        EXPECT_EQ(clip->Channels(), std::min(c.channels, 2));
        EXPECT_EQ(clip->Frequency(), c.rate);
        EXPECT_NEAR(clip->Length(), 0.5f, 0.01f);
        double sum = 0;
        for (int16_t v : clip->Data()) sum += static_cast<double>(v) * v;
        // Dividing by 32768 brings the level back to the range of -1 to 1. A sine of amplitude 0.5
        // has an RMS of 0.5 / 1.414, about 0.354; the margin of 0.05 leaves room for lossy coding,
        // yet a decode at half level, about 0.177, would fail.
        const double rms = std::sqrt(sum / static_cast<double>(clip->Data().size())) / 32768.0;
        EXPECT_NEAR(rms, 0.5 / std::sqrt(2.0), 0.05) << "a sine of amplitude 0.5";
        // Compared as two booleans, so the warning must appear for four channels and must be
        // absent for one and two.
        EXPECT_EQ(log.Contains(LogLevel::Warning, "has 4 channels"), c.channels == 4);
    }
}

// Cut or damaged streams are refused with one line, or (cut between packets) give the part
// that was whole; never more than that, never a crash.
TEST_F(AudioClipTest, DamagedOggStreamsAreRefusedOrCutShort) {
    const std::vector<uint8_t> good = Slurp::Test::OggBytes(0.5f);
    std::vector<uint8_t> flipped = good;
    // The first 60 bytes stay whole, so the stream still starts as an Ogg and the damage is met
    // further in. After that one byte in every 97 is altered.
    for (size_t i = 60; i < flipped.size(); i += 97) flipped[i] ^= 0x5A;
    std::vector<uint8_t> headersOnly(good.begin(), good.begin() + 200);
    // In order: the bare four-byte signature, the first 200 bytes, the first half of the stream,
    // and the full length with scattered damage.
    const std::vector<std::vector<uint8_t>> inputs = {{good.begin(), good.begin() + 4},
                                                      headersOnly,
                                                      {good.begin(), good.begin() + static_cast<long>(good.size() / 2)},
                                                      flipped};
    for (size_t i = 0; i < inputs.size(); ++i) {
        SCOPED_TRACE("input " + std::to_string(i));
        log.Clear();
        auto clip = AudioClip::Decode(inputs[i], "damaged.ogg");
        // Either outcome is accepted, since how much survives depends on where the damage falls. A
        // clip may not be longer than the undamaged half second, and a refusal must log exactly
        // one error.
        if (clip) EXPECT_LE(clip->Length(), 0.5f);
        else {
            EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Dump();
            EXPECT_TRUE(log.Contains(LogLevel::Error, "\"damaged.ogg\"")) << log.Dump();
        }
    }
}

// A clip loaded for the resource store decodes its Ogg samples later (on a worker thread when
// asked to) and gives what a decode at once gives; a stream damaged past its header gives no
// samples, with the error naming the file, when they are asked for.
TEST_F(AudioClipTest, DeferredOggClipsDecodeToTheSameSamples) {
    const std::vector<uint8_t> good = Slurp::Test::OggBytes(0.5f, 2, 22050);
    std::vector<uint8_t> damaged = good;
    // Only the second half is altered, so the load itself can succeed and the damage may come to
    // light only when the samples are decoded.
    for (size_t i = good.size() / 2; i < damaged.size(); i += 97) damaged[i] ^= 0x5A;
    const auto dir = std::filesystem::temp_directory_path() / ("slurp-deferred-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    // Returns the full path once the file is complete: the temporary stream has closed by the end
    // of its statement.
    auto write = [&](const char* name, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir / name, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                           static_cast<std::streamsize>(bytes.size()));
        return (dir / name).string();
    };
    const std::string goodFile = write("tone.ogg", good), damagedFile = write("damaged.ogg", damaged);
    // The reference for both rounds below: the same bytes decoded at once.
    auto once = AudioClip::Decode(good, "tone.ogg");
    ASSERT_TRUE(once);
    for (bool ahead : {false, true}) {
        SCOPED_TRACE(ahead ? "decoded ahead" : "decoded when asked");
        log.Clear();
        auto clip = AudioClip::LoadDeferred(goodFile, "Sounds/tone.ogg", ahead);
        ASSERT_TRUE(clip) << log.Dump();
        EXPECT_EQ(clip->Channels(), 2);
        EXPECT_EQ(clip->Frequency(), 22050);
        // Asked before Data() on purpose: in the round without decoding ahead, no samples have
        // been requested yet.
        EXPECT_EQ(clip->Samples(), once->Samples()) << "known from the header";
        EXPECT_EQ(clip->Data(), once->Data());
        // Checked after Data(), because a deferred decode can report an error only once it has
        // run.
        EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();

        auto broken = AudioClip::LoadDeferred(damagedFile, "Sounds/damaged.ogg", ahead);
        if (!broken) continue;  // the damage reached the header
        // Data() comes before the checks on the log and on Samples(), as it is the call that
        // brings the decode to its end.
        const size_t samples = broken->Data().size();
        if (samples == 0) {
            EXPECT_TRUE(log.Contains(LogLevel::Error, "\"Sounds/damaged.ogg\"")) << log.Dump();
        }
        EXPECT_LE(samples, once->Data().size());
        // Two channels, so each frame is two values: 3000 decoded values must be reported as 1500
        // frames, whatever the header promised.
        EXPECT_EQ(broken->Samples() * 2, static_cast<int>(samples)) << "the count follows what decoded";
    }
    std::filesystem::remove_all(dir);
}

// The fuzzing seeds that once broke an Ogg decoder (leaks, absurd allocations) are refused or
// decoded to a short clip here too, in every build.
TEST_F(AudioClipTest, OggInputsThatBrokeADecoderAreHandled) {
    int seen = 0;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(SLURP_SOURCE_DIR) / "fuzz/seeds/media")) {
        if (e.path().extension() != ".ogg") continue;
        SCOPED_TRACE(e.path().filename().string());
        std::ifstream in(e.path(), std::ios::binary);
        // The extra parentheses keep the compiler from reading this line as a function
        // declaration.
        std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Erasing the first element of an empty vector is undefined, so an empty seed has to stop
        // the test here.
        ASSERT_FALSE(bytes.empty());
        bytes.erase(bytes.begin());  // the fuzzer's byte that picks the reader
        log.Clear();
        auto clip = AudioClip::Decode(bytes, "seed.ogg");
        if (clip) EXPECT_LT(clip->Length(), 5.0f);
        else EXPECT_EQ(log.Count(LogLevel::Error), 1u) << log.Dump();
        ++seen;
    }
    // Guards against a loop that passes because the folder held no Ogg seeds to try.
    EXPECT_GE(seen, 3);
}

// The sounds the game ships with are in the repository, small, and readable.
TEST_F(AudioClipTest, GeneratedGameSoundsLoad) {
    // Built from the source folder and read with LoadFile, so the result does not depend on
    // SLURP_ASSETS or on the resource store.
    const std::filesystem::path folder = std::filesystem::path(SLURP_SOURCE_DIR) / "assets" / "Sounds";
    const char* names[] = {"Blop1", "Blop2", "Blop3", "Swallow", "LevelUp", "Win", "Lose", "Click", "Coin", "Booster"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const auto file = folder / (std::string(name) + ".wav");
        auto clip = AudioClip::LoadFile(file.string());
        ASSERT_TRUE(clip) << log.Dump();
        EXPECT_EQ(clip->Channels(), 1);
        EXPECT_EQ(clip->Frequency(), 22050);
        EXPECT_GT(clip->Length(), 0.02f);
        EXPECT_LT(clip->Length(), 1.5f);
        // For 16-bit mono at 22050 Hz a second takes 44100 bytes, so 64 KiB is reached just under
        // the 1.5 second limit above.
        EXPECT_LT(std::filesystem::file_size(file), 64u * 1024u);
    }
}

}  // namespace
