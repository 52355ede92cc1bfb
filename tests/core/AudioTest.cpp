// The audio manager: volumes, background music, one-shots and looping clips.
#include <memory>
#include <vector>

#include "CoreTest.h"
#include "core/audio/AudioManager.h"
#include "core/settings/Prefs.h"
#include "core/events/EventBuses.h"
#include "engine/assets/Resources.h"
#include "engine/core/Time.h"

using namespace Scripts::Core;
using Slurp::Test::CoreTest;

namespace {

// Exercises the audio manager from two sides: its own play and stop calls, and the stored volume
// settings, whose changes reach a running manager without a call on it. The fixture stores both
// volumes before the manager wakes, so a test chooses its starting state there and then reads the
// outcome from the looping registries, the idle source count and a scene-wide search for playing
// sources. Generated tones of known length let hold times be counted in steps; the authored music
// is loaded just for the check of its length.
std::shared_ptr<Engine::AudioClip> Tone(const char* name, float seconds) {
    // The sample count is seconds times the rate, so a 2 s tone holds 2000 mono samples.
    const int rate = 1000;
    return Engine::AudioClip::CreateFromFloats(name, std::vector<float>(static_cast<size_t>(seconds * rate), 0.1f), 1, rate);
}

class AudioTest : public CoreTest {
protected:
    // Builds the manager as a scene would: fields first, then it wakes; Start runs on the next frame.
    AudioManager* MakeManager(float soundVolume, float musicVolume, bool withMusic = true) {
        // Both volumes are stored before the component exists, so it meets them as starting values
        // and not as change events.
        Prefs::SetSoundVolume(soundVolume);
        Prefs::SetMusicVolume(musicVolume);
        auto* go = Make("AudioManager");
        // Keeps the component from waking inside AddComponent, while backgroundMusic is still
        // unset.
        go->SetActive(false);
        auto* m = go->AddComponent<AudioManager>();
        if (withMusic) m->backgroundMusic = music;
        go->SetActive(true);
        Step();
        return m;
    }
    // Searches the scene and not the manager's registries, so a source that plays on unregistered
    // is counted too.
    static std::vector<Engine::AudioSource*> PlayingSources() {
        std::vector<Engine::AudioSource*> out;
        for (auto* s : Engine::FindObjectsOfType<Engine::AudioSource>())
            if (s->IsPlaying()) out.push_back(s);
        return out;
    }
    std::shared_ptr<Engine::AudioClip> music = Tone("Music", 3);
    std::shared_ptr<Engine::AudioClip> blip = Tone("Blip", 2);
};

}  // namespace

TEST_F(AudioTest, StartUpPlaysBackgroundMusicLoopedAtMusicVolume) {
    AudioManager* m = MakeManager(1, 1);
    ASSERT_EQ(m->LoopingMusic().count(music), 1u);
    Engine::AudioSource* src = m->LoopingMusic().at(music).Get();
    EXPECT_TRUE(src->IsPlaying());
    EXPECT_TRUE(src->Loop());
    EXPECT_EQ(src->Volume(), 1.0f);
    EXPECT_EQ(src->gameObject()->Name(), "AudioSource");
    EXPECT_EQ(src->transform()->Parent(), m->transform());
    EXPECT_EQ(PlayingSources().size(), 1u);
}

TEST_F(AudioTest, MusicVolumeZeroAtStartThenOnStartsIt) {
    AudioManager* m = MakeManager(1, 0);
    EXPECT_TRUE(m->LoopingMusic().empty());
    EXPECT_TRUE(m->MusicOff());
    // No frame is stepped after this: the settings change itself must start the music.
    Prefs::SetMusicVolume(1);
    EXPECT_EQ(m->LoopingMusic().size(), 1u);
    EXPECT_TRUE(m->MusicOn());
}

TEST_F(AudioTest, MusicOffStopsAndReturnsEverySourceAndOnRestartsFromTheBeginning) {
    AudioManager* m = MakeManager(1, 1);
    // Moves the playback position away from zero, so the Time check below can tell a restart from
    // a resume.
    Step(30);
    Prefs::SetMusicVolume(0);
    EXPECT_TRUE(m->LoopingMusic().empty());
    EXPECT_TRUE(PlayingSources().empty());
    EXPECT_EQ(m->IdleSourceCount(), 1);
    Prefs::SetMusicVolume(1);
    ASSERT_EQ(m->LoopingMusic().size(), 1u);
    EXPECT_LT(m->LoopingMusic().at(music)->Time(), 0.05f);
    EXPECT_EQ(m->IdleSourceCount(), 0);  // the same source came back
}

TEST_F(AudioTest, SoundOffStillPlaysMusicButNoSound) {
    AudioManager* m = MakeManager(0, 1);
    EXPECT_TRUE(m->SoundOff());
    // With sound off, a one-shot and a loop are both dropped, not played at volume 0: the one
    // source counted below is the music.
    m->Play2DSound(blip, 1, 1, false);
    m->Play2DSound(blip, 1, 1, true);
    EXPECT_EQ(PlayingSources().size(), 1u);
    EXPECT_TRUE(m->LoopingSounds().empty());
}

TEST_F(AudioTest, OneShotPlaysAtScaledVolumeAndReturnsAfterClipLength) {
    AudioManager* m = MakeManager(1, 0);
    // At pitch 1.5 the 2 s clip would be heard for about 1.33 s, so the check at 1.9 s tells a
    // hold by clip length from a hold by playback.
    m->Play2DSound(blip, 0.5f, 1.5f, false);
    auto playing = PlayingSources();
    ASSERT_EQ(playing.size(), 1u);
    EXPECT_EQ(playing[0]->Volume(), 0.5f);
    // Taken now, because a returned source no longer plays and PlayingSources could not find it.
    Engine::GameObject* holder = playing[0]->gameObject();
    Step(95, 0.02f);  // 1.9 s: still held (pitch does not shorten the hold)
    EXPECT_TRUE(holder->activeSelf());
    // 105 steps of 0.02 s make 2.1 s, just past the clip's 2 s.
    Step(10, 0.02f);
    EXPECT_FALSE(holder->activeSelf());
    EXPECT_EQ(m->IdleSourceCount(), 1);
}

TEST_F(AudioTest, OneShotHoldStandsStillWhileTimeIsStopped) {
    AudioManager* m = MakeManager(1, 0);
    m->Play2DSound(blip, 1, 1, false);
    Engine::Time::SetTimeScale(0);
    // 300 steps would be 6 s, three times the hold, but scaled time gains nothing.
    Step(300, 0.02f);
    EXPECT_EQ(m->IdleSourceCount(), 0);
    Engine::Time::SetTimeScale(1);
    // 110 steps are 2.2 s of running time, enough for the whole 2 s hold.
    Step(110, 0.02f);
    EXPECT_EQ(m->IdleSourceCount(), 1);
}

TEST_F(AudioTest, SoundOffStopsLoopingSoundsAndOnDoesNotRestartThem) {
    AudioManager* m = MakeManager(1, 0);
    m->Play2DSound(blip, 1, 1, true);
    EXPECT_EQ(m->LoopingSounds().size(), 1u);
    Prefs::SetSoundVolume(0);
    EXPECT_TRUE(m->LoopingSounds().empty());
    EXPECT_EQ(m->IdleSourceCount(), 1);
    // Unlike the music, a looping sound is forgotten when switched off, so whoever wants it back
    // has to play it again.
    Prefs::SetSoundVolume(1);
    EXPECT_TRUE(PlayingSources().empty());
}

TEST_F(AudioTest, LoopingClipStartedTwiceKeepsOneStoppableSource) {
    AudioManager* m = MakeManager(1, 1);
    m->Play2DSound(blip, 1, 1, true);
    // The registry is keyed by clip, so a second source for the same clip would play on where
    // StopLoopingSound could not reach it.
    m->Play2DSound(blip, 1, 1, true);
    m->PlayMusic(music);       // already playing as music
    Prefs::SetMusicVolume(1);  // a non-zero volume while music plays
    EXPECT_EQ(PlayingSources().size(), 2u);
    m->StopLoopingSound(blip);
    m->StopBackgroundMusic();
    EXPECT_TRUE(PlayingSources().empty());
    m->StopLoopingSound(blip);  // not registered any more: nothing
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(AudioTest, VolumeChangesLeavePlayingSourcesAlone) {
    AudioManager* m = MakeManager(1, 1);
    m->Play2DSound(blip, 1, 1, true);
    // A new non-zero volume is not pushed to sources already playing: both stay at 1.0 although
    // the settings drop to 0.5, and 0.5 still counts as on.
    Prefs::SetSoundVolume(0.5f);
    Prefs::SetMusicVolume(0.5f);
    EXPECT_EQ(m->LoopingSounds().at(blip)->Volume(), 1.0f);
    EXPECT_EQ(m->LoopingMusic().at(music)->Volume(), 1.0f);
    EXPECT_FALSE(m->SoundOff());
}

TEST_F(AudioTest, DisabledManagerIgnoresSettings) {
    AudioManager* m = MakeManager(1, 1);
    m->SetEnabled(false);
    Prefs::SetMusicVolume(0);
    EXPECT_EQ(m->LoopingMusic().size(), 1u);
    m->SetEnabled(true);
    // The total spans five buses, which the fixture empties before the test, so all seven belong
    // to this manager; subscribing twice on enabling would raise it.
    EXPECT_EQ(Slurp::Test::TotalBusListeners(), 7u);  // its two settings and five level events, once each
}

// The music steps back under a pause (pauses nest) and stays back once the level has ended;
// it eases there on real time, so a pause that stops the clock still ducks it.
TEST_F(AudioTest, MusicDucksUnderPausesAndEndScreens) {
    using Scripts::Events::LevelEventBus;
    using Scripts::Events::LevelEventType;
    AudioManager* m = MakeManager(1, 0.8f);
    Engine::AudioSource* src = m->LoopingMusic().at(music).Get();
    // 0.5 s becomes 30 steps of 1/60 s, by which time the checks expect the easing to be over.
    auto volumeAfter = [&](float seconds) {
        Step(static_cast<int>(seconds * 60.0f), 1.0f / 60.0f);
        return src->Volume();
    };
    LevelEventBus::Publish(LevelEventType::PauseStarted);
    Engine::Time::SetTimeScale(0.0f);
    // The ducked level is a factor on the music setting; starting from 0.8 and not 1 exposes a
    // level that ignores the setting.
    EXPECT_NEAR(volumeAfter(0.5f), 0.8f * m->duckedMusic, 1e-4f);
    LevelEventBus::Publish(LevelEventType::PauseStarted);  // a booster offer over the pause
    // Two pauses opened and one closed leave one open, so the music must not rise yet.
    LevelEventBus::Publish(LevelEventType::PauseFinished);
    EXPECT_NEAR(volumeAfter(0.5f), 0.8f * m->duckedMusic, 1e-4f) << "one pause still open";
    LevelEventBus::Publish(LevelEventType::PauseFinished);
    Engine::Time::SetTimeScale(1.0f);
    EXPECT_NEAR(volumeAfter(0.5f), 0.8f, 1e-4f);
    // No pause is open any more, so the ducking that follows comes from the end of the level
    // alone.
    LevelEventBus::Publish(LevelEventType::LevelLost);
    EXPECT_NEAR(volumeAfter(0.5f), 0.8f * m->duckedMusic, 1e-4f) << "under the lose screen";
}

// The authored music lasts three minutes and more before it repeats.
TEST_F(AudioTest, TheGamesMusicRunsThreeMinutes) {
    auto clip = Engine::Resources::Load<Engine::AudioClip>("Sounds/Music");
    ASSERT_TRUE(clip);
    EXPECT_GE(clip->Length(), 180.0f);
    EXPECT_TRUE(Engine::Resources::Load<Engine::AudioClip>("Sounds/Celebration"));
}
