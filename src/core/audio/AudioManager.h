#pragma once
// Plays two-dimensional sounds and music through a pool of audio sources, follows the sound and
// music volumes of the settings, and starts the authored background music before its first
// frame. One-shot sounds hold their source for the clip's length in game time; looping sounds
// and music stay registered under their clip until stopped. Volume changes never alter sources
// already playing: a sound volume of 0 stops the looping sounds, a music volume of 0 stops all
// music, a non-zero music volume starts the background music.
#include <map>
#include <memory>

#include "core/Scripts.h"
#include "core/pools/ObjectPool.h"
#include "core/services/Singleton.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"

namespace CoreTemplate::Scripts::Core {

class AudioManager : public Singleton<AudioManager> {
public:
    using Clip = std::shared_ptr<Engine::AudioClip>;
    using Source = Engine::Ref<Engine::AudioSource>;

    // Authored.
    Clip backgroundMusic;          // may be empty
    int defaultPoolCapacity = 5;   // idle storage reserved (nothing created in advance)
    bool collectionChecks = true;  // the pool refuses returning an idle source
    float duckedMusic = 0.3f;      // share of the music volume under a pause or an end screen

    AudioManager() = default;
    // Copies (Instantiate) take the authored fields; the pool and the maps are per instance.

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void Start() override;
    void OnDisable() override;
    void Update() override;

    bool SoundOff() const { return _soundVolume == 0; }
    bool MusicOff() const { return _musicVolume == 0; }
    bool MusicOn() const { return _musicVolume > 0; }

    // Nothing when the sound volume is 0 or `clip` is empty.
    void Play2DSound(const Clip& clip, float volumeMultiplier = 1.0f, float pitch = 1.0f, bool looped = false);
    void PlayMusic(const Clip& clip);
    // Nothing when the music volume is 0.
    void PlayMusic(const Clip& clip, float musicVolume);
    void PlayBackgroundMusic();
    void StopLoopingSound(const Clip& clip);
    void StopAllLoopingSounds();
    void StopLoopingMusic(const Clip& clip);
    void StopAllLoopingMusic();
    void StopBackgroundMusic();

    // Under a pause and once the level has ended (lost, or its targets done) the music steps
    // back to `duckedMusic`, within a third of a second of real time; a resume brings it back.
    bool MusicDucked() const { return _pauses > 0 || _levelEnded; }
    float MusicDuck() const { return _duck; }  // the share applied now, 1 when not ducked

    // Settings handlers (PrefsEventBus).
    void OnSoundVolumeChanged(float value);
    void OnMusicVolumeChanged(float value);

    // Pool actions.
    Source CreatePooledItem();
    static void OnTakeFromPool(Source source);
    static void OnReturnedToPool(Source source);
    static void OnDestroyPoolObject(Source source);

    // For tests and diagnostics.
    const std::map<Clip, Source>& LoopingSounds() const { return _loopingSounds; }
    const std::map<Clip, Source>& LoopingMusic() const { return _loopingMusic; }
    int IdleSourceCount() const { return _pool ? _pool->CountInactive() : 0; }

private:
    void OnPauseStarted() { ++_pauses; }
    void OnPauseFinished() { _pauses = _pauses > 0 ? _pauses - 1 : 0; }
    void OnLevelEnded() { _levelEnded = true; }
    void ApplyDuck();

    int _pauses = 0;           // pauses open now (they nest)
    bool _levelEnded = false;  // until the scene reloads, which makes a new manager
    float _duck = 1.0f;

    // Takes a source and starts `clip` on it. Null when the pool is not made yet.
    Source StartSource(const Clip& clip, bool loop, float volume, float pitch);
    // A clip already looping under `map` keeps its one source: a second start is ignored, so no
    // source ever plays without an entry that can stop it.
    static bool AlreadyLooping(std::map<Clip, Source>& map, const Clip& clip);
    void StopAll(std::map<Clip, Source>& map);
    void Stop(std::map<Clip, Source>& map, const Clip& clip);
    void ReturnSource(const Source& source);
    Engine::Routine ReleaseAfterPlaying(Source source, float delay);

    float _soundVolume{1};
    float _musicVolume{1};
    std::unique_ptr<ObjectPool<Source>> _pool;
    std::map<Clip, Source> _loopingSounds;
    std::map<Clip, Source> _loopingMusic;
};

}  // namespace CoreTemplate::Scripts::Core
