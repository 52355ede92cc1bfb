// Sources on the null backend: playing state follows clip length and pitch in frame time,
// and the source's life (enable, disable, copies, destruction) drives its sound.
#include <cmath>
#include <cstdlib>

#include "TestClips.h"
#include "engine/assets/Template.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/internal/NullAudioBackend.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "support/TestEngine.h"

using namespace Engine;
using Slurp::Test::Tone;

namespace {

// At this step 60 frames make one second, so the expected counts below are clip seconds / pitch *
// 60, rounded up to a whole frame.
constexpr float Frame = 1.0f / 60.0f;

class AudioSourceTest : public Slurp::Test::EngineTest {
protected:
    // The clip may be null, as the misuse test needs. Play on awake is set before the clip, and
    // the component joins its object with no clip yet.
    AudioSource* MakeSource(std::shared_ptr<AudioClip> clip, bool playOnAwake = false) {
        auto* g = Make("Speaker");
        auto* s = g->AddComponent<AudioSource>();
        s->SetPlayOnAwake(playOnAwake);
        s->SetClip(std::move(clip));
        return s;
    }
    // The cast is to a reference, so any other backend throws std::bad_cast instead of handing the
    // test a null pointer.
    NullAudioBackend& Null() { return dynamic_cast<NullAudioBackend&>(AudioSystem::Current()->Backend()); }
    // Frames stepped until the source stops (at most `limit`).
    int FramesUntilStopped(AudioSource* s, int limit = 1000) {
        // The state is checked after each step, so a sound that ends within the first frame gives
        // 1. A source that was not playing at all gives 1 too, which is why tests check IsPlaying
        // before relying on the count. Running out of `limit` gives -1, which matches no expected
        // count.
        for (int f = 1; f <= limit; ++f) {
            Step(1, Frame);
            if (!s->IsPlaying()) return f;
        }
        return -1;
    }
};

TEST_F(AudioSourceTest, HeadlessRunsUseTheNullBackend) {
    EXPECT_TRUE(AudioSystem::Current()->IsNullBackend());
    EXPECT_STREQ(AudioSystem::Current()->Backend().Name(), "null");
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u);
}

TEST_F(AudioSourceTest, PlaysForLengthOverPitch) {
    struct Case {
        float length, pitch;
        int frames;  // frames of 1/60 s until the source reports stopped
    };
    // The fourth case does not divide evenly: 0.25 / 1.6 * 60 = 9.375, so the source is still
    // playing after frame 9 and stops in frame 10.
    const Case cases[] = {
        {1.0f, 1.0f, 60}, {1.0f, 2.0f, 30}, {1.0f, 0.5f, 120}, {0.25f, 1.6f, 10}, {0.1f, 1.0f, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.length << " s at pitch " << c.pitch);
        AudioSource* s = MakeSource(Tone(c.length));
        s->SetPitch(c.pitch);
        s->Play();
        EXPECT_TRUE(s->IsPlaying());
        EXPECT_EQ(FramesUntilStopped(s), c.frames);
        // A clip that ran to its end leaves the position at the start, not at the clip's length.
        EXPECT_FLOAT_EQ(s->Time(), 0.0f);
    }
}

TEST_F(AudioSourceTest, TimeAdvancesByPitchAndLoopsWrapRound) {
    AudioSource* s = MakeSource(Tone(1.0f));
    s->SetLoop(true);
    s->SetPitch(2.0f);
    s->Play();
    // 15 frames are 0.25 s of real time, which pitch 2 turns into 0.5 s of clip.
    Step(15, Frame);
    EXPECT_NEAR(s->Time(), 0.5f, 1e-4);
    Step(60, Frame);  // 2 s of clip later: round twice
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_NEAR(s->Time(), 0.5f, 1e-3);
    s->SetTime(0.9f);
    // 6 frames at pitch 2 move 0.2 s, so 0.9 passes the end at 1.0 and lands on 0.1. The overshoot
    // is kept, not dropped at the wrap.
    Step(6, Frame);
    EXPECT_NEAR(s->Time(), 0.1f, 1e-3);
}

TEST_F(AudioSourceTest, PauseHoldsTheClipAndPlayRestartsIt) {
    AudioSource* s = MakeSource(Tone(1.0f));
    s->Play();
    Step(30, Frame);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    // Twice the clip's length passes while paused; a position that still moved would not be at 0.5
    // afterwards.
    Step(120, Frame);
    EXPECT_NEAR(s->Time(), 0.5f, 1e-4);
    s->UnPause();
    // Half the clip was heard before the pause, so 30 of its 60 frames are left.
    EXPECT_EQ(FramesUntilStopped(s), 30);

    s->Play();
    Step(30, Frame);
    s->Play();  // from the beginning again
    EXPECT_EQ(FramesUntilStopped(s), 60);
    s->Play();
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
}

// Sounds keep playing while the game is paused by time scale, as a real device does.
TEST_F(AudioSourceTest, TimeScaleDoesNotStopSound) {
    AudioSource* s = MakeSource(Tone(0.5f));
    s->Play();
    // The scale is set through a static call, so it is put back at the end. Were sound fed scaled
    // time, the clip would never advance and the count would be -1.
    Time::SetTimeScale(0.0f);
    EXPECT_EQ(FramesUntilStopped(s), 30);
    Time::SetTimeScale(1.0f);
}

TEST_F(AudioSourceTest, SettingsReachTheVoice) {
    AudioSource* s = MakeSource(Tone(1.0f));
    s->SetVolume(0.5f);
    s->SetPitch(1.3f);
    s->Play();
    NullAudioBackend& b = Null();
    ASSERT_EQ(b.VoiceCount(), 1u);
    // Relies on the null backend numbering its voices from 1; the count above makes sure there is
    // just one to look at.
    const VoiceId v = 1;
    EXPECT_FLOAT_EQ(b.Gain(v), 0.5f);
    EXPECT_FLOAT_EQ(b.Pitch(v), 1.3f);
    s->SetMute(true);
    EXPECT_FLOAT_EQ(b.Gain(v), 0.0f);
    EXPECT_TRUE(s->IsPlaying());  // muted sounds still play
    s->SetMute(false);
    s->SetVolume(3.0f);
    EXPECT_FLOAT_EQ(s->Volume(), 1.0f);
    EXPECT_FLOAT_EQ(b.Gain(v), 1.0f);
}

TEST_F(AudioSourceTest, ActivationDrivesPlayOnAwakeAndDeactivationSilences) {
    auto* g = Make("Music");
    // The object is switched off before the component is added, so the clip and loop are already
    // in place when activation triggers play on awake.
    g->SetActive(false);
    auto* s = g->AddComponent<AudioSource>();
    s->SetClip(Tone(1.0f));
    s->SetLoop(true);
    EXPECT_FALSE(s->IsPlaying());
    g->SetActive(true);  // playOnAwake is on by default
    EXPECT_TRUE(s->IsPlaying());
    g->SetActive(false);
    EXPECT_FALSE(s->IsPlaying());
    s->SetPlayOnAwake(false);
    g->SetActive(true);
    EXPECT_FALSE(s->IsPlaying());
    s->Play();
    // Only the component is disabled here; the object stays active, unlike in the steps above.
    s->SetEnabled(false);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, CopiesPlayOnTheirOwnAndDestructionFreesTheVoice) {
    AudioSource* a = MakeSource(Tone(1.0f));
    a->SetVolume(0.25f);
    a->Play();
    // The original is playing when copied: the copy takes over its settings but not its playing
    // state.
    AudioSource* b = Instantiate(a);
    EXPECT_FLOAT_EQ(b->Volume(), 0.25f);
    EXPECT_FALSE(b->IsPlaying());
    Step(30, Frame);
    b->Play();
    // `a` has half its clip left, while `b` started 30 frames later and must still be playing when
    // `a` ends.
    EXPECT_EQ(FramesUntilStopped(a), 30);
    EXPECT_TRUE(b->IsPlaying());
    // Counted just before, so the check measures one voice less whatever `a` still holds. No step
    // runs in between, so the voice must go at once.
    const size_t voices = Null().VoiceCount();
    Object::DestroyImmediate(b->gameObject());
    EXPECT_EQ(Null().VoiceCount(), voices - 1);
}

TEST_F(AudioSourceTest, OneShotsPlayBesideTheClipAndAreFreedWhenDone) {
    AudioSource* s = MakeSource(Tone(1.0f));
    // One-shots follow the source's pitch: 0.5 s lasts 15 frames and 0.1 s lasts 3.
    s->SetPitch(2.0f);
    s->PlayOneShot(Tone(0.5f), 0.5f);
    s->PlayOneShot(Tone(0.1f));
    EXPECT_FALSE(s->IsPlaying());  // one-shots are not the source's clip
    AudioSystem& sys = *AudioSystem::Current();
    EXPECT_EQ(sys.OneShotCount(), 2u);
    Step(4, Frame);  // 0.1 s clip at pitch 2 ends after 3 frames
    EXPECT_EQ(sys.OneShotCount(), 1u);
    // 16 frames in all: 15 for the longer sound and one more in which the finished one-shot is
    // freed.
    Step(12, Frame);
    EXPECT_EQ(sys.OneShotCount(), 0u);
    EXPECT_EQ(Null().VoiceCount(), 0u);

    s->PlayOneShot(Tone(1.0f));
    s->Stop();  // stops one-shots too
    Step();
    EXPECT_EQ(sys.OneShotCount(), 0u);
}

TEST_F(AudioSourceTest, ListenerVolumeAndPauseApplyToEverySound) {
    AudioSource* s = MakeSource(Tone(1.0f));
    s->Play();
    AudioListener::SetVolume(0.3f);
    EXPECT_FLOAT_EQ(Null().ListenerGain(), 0.3f);
    // Negative volume is clamped to 0. The listener stays at 0 for the rest of the test, which
    // affects gain but not how time advances.
    AudioListener::SetVolume(-1.0f);
    EXPECT_FLOAT_EQ(AudioListener::Volume(), 0.0f);

    AudioListener::SetPause(true);
    // Unlike the source's own Pause, the listener's leaves IsPlaying true while the position
    // stands still.
    Step(120, Frame);
    EXPECT_TRUE(s->IsPlaying());
    EXPECT_FLOAT_EQ(s->Time(), 0.0f);
    AudioListener::SetPause(false);
    EXPECT_EQ(FramesUntilStopped(s), 60);
}

TEST_F(AudioSourceTest, LosingFocusHoldsSoundUntilFocusReturns) {
    AudioSource* s = MakeSource(Tone(0.5f));
    s->Play();
    Step(10, Frame);
    Rt().SetFocused(false);
    // 60 frames would outlast the 20 that remain of the clip, so only a held sound is still
    // playing afterwards.
    Step(60, Frame);
    EXPECT_TRUE(s->IsPlaying());
    Rt().SetFocused(true);
    EXPECT_EQ(FramesUntilStopped(s), 20);
}

TEST_F(AudioSourceTest, MisuseIsReportedOnceAndNothingPlays) {
    AudioSource* none = MakeSource(nullptr);
    none->Play();
    // The repeated call must add no warning; the total at the end of the test would show it.
    none->Play();
    EXPECT_FALSE(none->IsPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "AudioSource on \"Speaker\": no clip to play"));

    AudioSource* off = MakeSource(Tone(1.0f));
    // A name of its own tells this source's warning from the one about "Speaker".
    off->gameObject()->SetName("Off");
    off->SetEnabled(false);
    off->Play();
    off->PlayOneShot(Tone(1.0f));
    EXPECT_FALSE(off->IsPlaying());
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"Off\": cannot play while disabled or inactive"));

    AudioSource* low = MakeSource(Tone(1.0f));
    low->SetPitch(0.0f);
    low->Play();
    EXPECT_TRUE(low->IsPlaying());  // at the lowest pitch, not frozen forever silent
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "pitch 0.000000 is not above 0"));
    // Two plays without a clip, two while disabled and one bad pitch: five misuses, three
    // warnings.
    EXPECT_EQ(log.Count(LogLevel::Warning), 3u) << log.Dump();
}

// Content authors a source in a template; its clip comes from the resource store.
TEST_F(AudioSourceTest, AuthoredInATemplateWithAClipFromAssets) {
    setenv("SLURP_ASSETS", SLURP_SOURCE_DIR "/assets", 0);  // the repository's assets unless told otherwise
    auto t = Template::FromJson(R"({"name": "Slime", "components": [
        {"type": "AudioSource", "clip": "Sounds/Blop1", "volume": 0.5, "pitch": 2, "loop": false, "playOnAwake": true}]})",
                                "Test/Slime", "Test/Slime.json");
    ASSERT_TRUE(t && t->Root()) << log.Dump();
    GameObject* g = Instantiate(t->Root());
    auto* s = g->GetComponent<AudioSource>();
    ASSERT_TRUE(s && s->Clip()) << log.Dump();
    EXPECT_EQ(s->Clip()->Path(), "Sounds/Blop1");
    EXPECT_TRUE(s->IsPlaying());  // played on activation
    EXPECT_FLOAT_EQ(s->Volume(), 0.5f);
    // Pitch 2 halves the duration, and a partly used frame counts whole. The small subtraction
    // keeps float noise from adding a frame: 15.00001 gives 15, not 16.
    const int expected = static_cast<int>(std::ceil(s->Clip()->Length() / 2 * 60 - 1e-3));
    EXPECT_EQ(FramesUntilStopped(s), expected);
    EXPECT_EQ(log.Count(LogLevel::Error), 0u) << log.Dump();
}

}  // namespace
