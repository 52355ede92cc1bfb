// OpenAL for real, rendered through the loopback device (no sound card needed): what a
// source plays is measured in the mixed samples. And the fallback when no device opens.
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "TestClips.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/internal/OpenALAudioBackend.h"
#include "support/TestEngine.h"

using namespace Engine;
using Slurp::Test::Tone;

namespace {

constexpr int Rate = 22050;

class OpenALTest : public Slurp::Test::EngineTest {
protected:
    void SetUp() override {
        std::string why;
        auto backend = OpenALAudioBackend::OpenLoopback(Rate, &why);
        ASSERT_TRUE(backend) << why;
        _al = backend.get();
        AudioSystem::Current()->UseBackend(std::move(backend));
        _source = Make("Speaker")->AddComponent<AudioSource>();
        _source->SetPlayOnAwake(false);
    }
    // Mixes `seconds` of sound; returns the left channel.
    std::vector<float> Render(float seconds) {
        const int frames = static_cast<int>(seconds * Rate);
        std::vector<float> stereo(static_cast<size_t>(frames) * 2);
        _al->RenderSamples(stereo.data(), frames);
        std::vector<float> left(static_cast<size_t>(frames));
        for (int i = 0; i < frames; ++i) left[static_cast<size_t>(i)] = stereo[static_cast<size_t>(i) * 2];
        return left;
    }
    static float Rms(const std::vector<float>& s) {
        double sum = 0;
        for (float v : s) sum += double(v) * v;
        return s.empty() ? 0.0f : static_cast<float>(std::sqrt(sum / static_cast<double>(s.size())));
    }
    // Frequency from upward zero crossings.
    static float Hz(const std::vector<float>& s) {
        int crossings = 0;
        for (size_t i = 1; i < s.size(); ++i) crossings += s[i - 1] < 0 && s[i] >= 0;
        return static_cast<float>(crossings) * Rate / static_cast<float>(s.size());
    }
    OpenALAudioBackend* _al = nullptr;
    AudioSource* _source = nullptr;
};

TEST_F(OpenALTest, PlaysTheClipAtItsPitchUntilItEnds) {
    _source->SetClip(Tone(0.5f, 441.0f, Rate));
    _source->Play();
    std::vector<float> heard = Render(0.2f);
    EXPECT_GT(Rms(heard), 0.1f);  // a 0.5-amplitude sine panned to the centre
    EXPECT_NEAR(Hz(heard), 441.0f, 15.0f);
    EXPECT_TRUE(_source->IsPlaying());
    EXPECT_NEAR(_source->Time(), 0.2f, 0.03f);
    Render(0.35f);
    EXPECT_FALSE(_source->IsPlaying());
    EXPECT_LT(Rms(Render(0.05f)), 1e-4f);
}

TEST_F(OpenALTest, PitchTwoIsAnOctaveUpAndHalfAsLong) {
    _source->SetClip(Tone(0.5f, 441.0f, Rate));
    _source->SetPitch(2.0f);
    _source->Play();
    EXPECT_NEAR(Hz(Render(0.2f)), 882.0f, 25.0f);
    Render(0.1f);
    EXPECT_FALSE(_source->IsPlaying());
}

TEST_F(OpenALTest, VolumeMuteAndListenerScaleTheOutput) {
    _source->SetClip(Tone(1.0f, 441.0f, Rate));
    _source->SetLoop(true);
    _source->Play();
    const float full = Rms(Render(0.1f));
    _source->SetVolume(0.5f);
    Render(0.05f);  // OpenAL fades gain changes in over a few milliseconds
    EXPECT_NEAR(Rms(Render(0.1f)) / full, 0.5f, 0.05f);
    AudioListener::SetVolume(0.5f);
    Render(0.05f);
    EXPECT_NEAR(Rms(Render(0.1f)) / full, 0.25f, 0.05f);
    _source->SetMute(true);
    Render(0.05f);
    EXPECT_LT(Rms(Render(0.1f)), 1e-4f);
    EXPECT_TRUE(_source->IsPlaying());
}

TEST_F(OpenALTest, ListenerPauseHoldsAndResumesTheSound) {
    _source->SetClip(Tone(0.3f, 441.0f, Rate));
    _source->Play();
    Render(0.1f);
    AudioListener::SetPause(true);
    EXPECT_LT(Rms(Render(0.5f)), 1e-3f);
    EXPECT_TRUE(_source->IsPlaying());
    AudioListener::SetPause(false);
    EXPECT_GT(Rms(Render(0.1f)), 0.1f);
    Render(0.2f);
    EXPECT_FALSE(_source->IsPlaying());
}

TEST_F(OpenALTest, OneShotsMixAndTheirSourcesAreReused) {
    auto blip = Tone(0.05f, 441.0f, Rate);
    for (int i = 0; i < 20; ++i) {
        _source->PlayOneShot(blip);
        EXPECT_GT(Rms(Render(0.03f)), 0.05f);
        Render(0.05f);
        Step();  // the audio system frees finished one-shots at the start of a frame
    }
    EXPECT_EQ(AudioSystem::Current()->OneShotCount(), 0u);
    EXPECT_LE(_al->SourceCount(), 2u);
}

// The output device mixes at the rate the game's sounds are made at: a sound made at a higher
// rate would lose its top band, so the mixing rate has to follow the content.
TEST(OpenALDeviceTest, MixesAtTheRateOfEverySoundTheGameShips) {
    Slurp::Test::LogCapture log;
    std::string why;
    auto device = OpenALAudioBackend::OpenDefault(&why);
    ASSERT_TRUE(device) << why;  // the null driver of the test environment
    EXPECT_EQ(device->Frequency(), OpenALAudioBackend::MixFrequency);
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(std::filesystem::path(SLURP_SOURCE_DIR) / "assets" / "Sounds")) {
        SCOPED_TRACE(entry.path().string());
        auto clip = AudioClip::LoadFile(entry.path().string());
        ASSERT_TRUE(clip) << log.Dump();
        EXPECT_LE(clip->Frequency(), OpenALAudioBackend::MixFrequency);
        ++seen;
    }
    EXPECT_GE(seen, 10);
}

// A device that plays by itself stops mixing after a while of silence and plays the next
// sound at once, including sounds held by the listener's pause.
TEST(OpenALDeviceTest, SleepsWhileNothingPlaysAndWakesForTheNextSound) {
    std::string why;
    auto device = OpenALAudioBackend::OpenDefault(&why);
    ASSERT_TRUE(device) << why;
    // The device mixes in real time on its own thread: wait for it, within reason.
    auto waitFor = [](auto done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done() && std::chrono::steady_clock::now() < deadline) std::this_thread::sleep_for(std::chrono::milliseconds(5));
        return done();
    };
    const VoiceId blip = device->CreateVoice();
    device->SetClip(blip, Tone(0.05f, 441.0f, Rate));
    device->Play(blip);
    ASSERT_TRUE(waitFor([&] { return device->State(blip) == VoiceState::Stopped; }));
    device->Update(OpenALAudioBackend::SilenceBeforeSleep / 2);
    EXPECT_FALSE(device->DeviceAsleep());
    device->Update(OpenALAudioBackend::SilenceBeforeSleep / 2);
    ASSERT_TRUE(device->DeviceAsleep());

    device->Play(blip);
    EXPECT_FALSE(device->DeviceAsleep());
    EXPECT_TRUE(waitFor([&] { return device->State(blip) == VoiceState::Stopped; })) << "the woken device does not mix";

    const VoiceId music = device->CreateVoice();
    device->SetClip(music, Tone(5.0f, 441.0f, Rate));  // no wrap-around while the test waits
    device->SetLoop(music, true);
    device->Play(music);
    device->Update(OpenALAudioBackend::SilenceBeforeSleep * 2);
    EXPECT_FALSE(device->DeviceAsleep()) << "asleep under a playing sound";
    device->SetAllPaused(true);
    device->Update(OpenALAudioBackend::SilenceBeforeSleep * 2);
    ASSERT_TRUE(device->DeviceAsleep());
    const float heldAt = device->Offset(music);
    device->SetAllPaused(false);
    EXPECT_FALSE(device->DeviceAsleep());
    EXPECT_TRUE(waitFor([&] { return device->Offset(music) > heldAt + 0.05f; })) << "the held sound does not go on";
}

// Without any sound device the game plays on, silently, after one warning. OpenAL reads its
// driver list once per process, so this runs in a fresh copy of the test program.
TEST(AudioFallbackTest, NoDeviceMeansTheNullBackendAndOneWarning) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setenv("ALSOFT_DRIVERS", "no-such-driver", 1);
            Engine::Log::SetConsoleEnabled(false);
            Slurp::Test::LogCapture log;
            Engine::RuntimeSettings settings;
            settings.headless = false;
            Engine::Runtime rt(settings);
            AudioSource* s = GameObject::Create("Speaker")->AddComponent<AudioSource>();
            s->SetClip(Tone(0.5f));
            s->Play();
            rt.StepFrames(10);
            s->Play();
            const bool ok = AudioSystem::Current()->IsNullBackend() && s->IsPlaying() && log.Count(LogLevel::Warning) == 1 &&
                            log.Contains(LogLevel::Warning, "without sound");
            std::exit(ok ? 0 : 1);
        },
        testing::ExitedWithCode(0), "");
}

}  // namespace
