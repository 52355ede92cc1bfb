/*
 * Keeps one pool of audio sources and two registries, one for looping sounds and one for looping
 * music, each mapping a clip to the source that plays it. A play request checks the volume setting
 * and the registry, then takes a source from the pool. A looped source stays registered until a
 * stop call returns it, while a one-shot is returned by a coroutine. Start has to build the pool
 * before anything can sound. Events from the settings and the level change the volumes and the
 * ducking state, and Update turns that state into a gradual change of the music's volume.
 */
#include "core/audio/AudioManager.h"

#include "core/events/EventBuses.h"
#include "core/settings/Prefs.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace CoreTemplate::Scripts::Core {

SLURP_COMPONENT(AudioManager, "AudioManager");

using Events::LevelEventBus;
using Events::LevelEventType;
using Events::PrefsEventBus;
using Events::PrefsEventType;

namespace {
constexpr int MaxIdleSources = 10000;
}

void AudioManager::VisitFields(Engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    Engine::Field(v, "backgroundMusic", backgroundMusic);
    Engine::Field(v, "defaultPoolCapacity", defaultPoolCapacity);
    Engine::Field(v, "collectionChecks", collectionChecks);
    Engine::Field(v, "duckedMusic", duckedMusic);
}

void AudioManager::OnEnable() {
    PrefsEventBus::Subscribe(PrefsEventType::OnSoundVolumeChanged, {this, &AudioManager::OnSoundVolumeChanged});
    PrefsEventBus::Subscribe(PrefsEventType::OnMusicVolumeChanged, {this, &AudioManager::OnMusicVolumeChanged});
    LevelEventBus::Subscribe(LevelEventType::PauseStarted, {this, &AudioManager::OnPauseStarted});
    LevelEventBus::Subscribe(LevelEventType::PauseFinished, {this, &AudioManager::OnPauseFinished});
    LevelEventBus::Subscribe(LevelEventType::LevelLost, {this, &AudioManager::OnLevelEnded});
    LevelEventBus::Subscribe(LevelEventType::TargetsCompleted, {this, &AudioManager::OnLevelEnded});
    LevelEventBus::Subscribe(LevelEventType::LevelCompleted, {this, &AudioManager::OnLevelEnded});
}

// Mirrors OnEnable pair by pair: a subscription added there needs its counterpart here, or the bus
// would keep a handler to a disabled manager.
void AudioManager::OnDisable() {
    PrefsEventBus::Unsubscribe(PrefsEventType::OnSoundVolumeChanged, {this, &AudioManager::OnSoundVolumeChanged});
    PrefsEventBus::Unsubscribe(PrefsEventType::OnMusicVolumeChanged, {this, &AudioManager::OnMusicVolumeChanged});
    LevelEventBus::Unsubscribe(LevelEventType::PauseStarted, {this, &AudioManager::OnPauseStarted});
    LevelEventBus::Unsubscribe(LevelEventType::PauseFinished, {this, &AudioManager::OnPauseFinished});
    LevelEventBus::Unsubscribe(LevelEventType::LevelLost, {this, &AudioManager::OnLevelEnded});
    LevelEventBus::Unsubscribe(LevelEventType::TargetsCompleted, {this, &AudioManager::OnLevelEnded});
    LevelEventBus::Unsubscribe(LevelEventType::LevelCompleted, {this, &AudioManager::OnLevelEnded});
}

// Real time: a pause stops the game's clock, not this.
void AudioManager::Update() {
    const float target = MusicDucked() ? Engine::Mathf::Clamp01(duckedMusic) : 1.0f;
    // Once the share has settled no source is touched. The exact comparison works because
    // MoveTowards lands on the target instead of stepping past it.
    if (_duck == target) return;
    // The share moves by 3 per second: at 60 frames a second that is 0.05 a frame, so going from 1
    // to 0.3 takes about 14 frames, or 0.23 s.
    _duck = Engine::Mathf::MoveTowards(_duck, target, Engine::Time::UnscaledDeltaTime() * 3.0f);
    ApplyDuck();
}

void AudioManager::ApplyDuck() {
    // Only registered music is ducked; looping sounds and one-shots keep their volume.
    for (auto& [clip, source] : _loopingMusic)
        if (source) source->SetVolume(_musicVolume * _duck);
}

void AudioManager::Start() {
    ObjectPool<Source>::Settings s;
    s.create = [this] { return CreatePooledItem(); };
    s.onTake = &AudioManager::OnTakeFromPool;
    s.onReturn = &AudioManager::OnReturnedToPool;
    s.onDestroy = &AudioManager::OnDestroyPoolObject;
    s.isAlive = [](const Source& src) { return static_cast<bool>(src); };
    s.collectionCheck = collectionChecks;
    s.defaultCapacity = defaultPoolCapacity;
    s.maxSize = MaxIdleSources;
    // The pool and both volumes must be in place before PlayBackgroundMusic, which reads the music
    // volume and needs a source from the pool.
    _pool = std::make_unique<ObjectPool<Source>>(std::move(s));
    _soundVolume = Prefs::GetSoundVolume();
    _musicVolume = Prefs::GetMusicVolume();
    PlayBackgroundMusic();
}

// ---- playing -----------------------------------------------------------------------------

void AudioManager::Play2DSound(const Clip& clip, float volumeMultiplier, float pitch, bool looped) {
    if (_soundVolume == 0 || !clip) return;
    // Only looped sounds are limited to one source per clip; one-shots of the same clip may
    // overlap.
    if (looped && AlreadyLooping(_loopingSounds, clip)) return;
    Source source = StartSource(clip, looped, _soundVolume * volumeMultiplier, pitch);
    if (!source) return;
    if (looped) _loopingSounds[clip] = source;
    else StartCoroutine(ReleaseAfterPlaying(source, clip->Length()));
}

void AudioManager::PlayMusic(const Clip& clip) { PlayMusic(clip, _musicVolume); }

void AudioManager::PlayMusic(const Clip& clip, float musicVolume) {
    // The stored setting decides here, not the argument: with the setting at 0, a call asking for
    // 0.5 still plays nothing.
    if (_musicVolume == 0 || !clip) return;
    if (AlreadyLooping(_loopingMusic, clip)) return;
    // Music started while ducked begins at the reduced level: a volume of 0.8 with a share of 0.3
    // starts at 0.24.
    Source source = StartSource(clip, true, musicVolume * _duck, 1.0f);
    if (source) _loopingMusic[clip] = source;
}

void AudioManager::PlayBackgroundMusic() {
    if (_musicVolume > 0 && backgroundMusic) PlayMusic(backgroundMusic, _musicVolume);
}

AudioManager::Source AudioManager::StartSource(const Clip& clip, bool loop, float volume, float pitch) {
    // Before Start the pool does not exist; Start reads the volumes and starts the music itself.
    if (!_pool) return {};
    Source source = _pool->Get();
    if (!source) return {};
    // A pooled source still carries the values of its last use, so each setting is written again
    // before Play.
    source->SetClip(clip);
    source->SetLoop(loop);
    source->SetPlayOnAwake(false);
    source->SetSpatialBlend(0);
    source->SetVolume(volume);
    source->SetPitch(pitch);
    source->Play();
    return source;
}

// Clips are matched by pointer, so two separately loaded objects with the same audio count as
// different clips.
bool AudioManager::AlreadyLooping(std::map<Clip, Source>& map, const Clip& clip) {
    auto it = map.find(clip);
    if (it == map.end()) return false;
    if (it->second) return true;
    map.erase(it);  // its source died with its object: start afresh
    return false;
}

// The source is taken by value because the coroutine outlives the caller's local variable.
Engine::Routine AudioManager::ReleaseAfterPlaying(Source source, float delay) {
    // Game time: the wait stands still while the time scale is 0, whatever the pitch.
    co_await Engine::WaitForSeconds(delay);
    ReturnSource(source);
}

// ---- stopping ----------------------------------------------------------------------------

void AudioManager::ReturnSource(const Source& source) {
    if (source && _pool) _pool->Release(source);
}

void AudioManager::Stop(std::map<Clip, Source>& map, const Clip& clip) {
    auto it = map.find(clip);
    if (it == map.end()) return;
    // The handle is copied before the erase destroys the entry that holds it.
    Source source = it->second;
    map.erase(it);
    if (!source) return;
    source->Stop();
    ReturnSource(source);
}

void AudioManager::StopAll(std::map<Clip, Source>& map) {
    // Entries are moved out first, so the registry is already empty while the sources are being
    // stopped; clear() is needed because a moved-from map has no guaranteed content.
    auto entries = std::move(map);
    map.clear();
    for (auto& [clip, source] : entries) {
        if (!source) continue;
        source->Stop();
        ReturnSource(source);
    }
}

void AudioManager::StopLoopingSound(const Clip& clip) { Stop(_loopingSounds, clip); }
void AudioManager::StopAllLoopingSounds() { StopAll(_loopingSounds); }
void AudioManager::StopLoopingMusic(const Clip& clip) { Stop(_loopingMusic, clip); }
void AudioManager::StopAllLoopingMusic() { StopAll(_loopingMusic); }

void AudioManager::StopBackgroundMusic() {
    if (backgroundMusic) StopLoopingMusic(backgroundMusic);
}

// ---- settings ----------------------------------------------------------------------------

void AudioManager::OnSoundVolumeChanged(float value) {
    _soundVolume = value;
    if (value == 0) StopAllLoopingSounds();
}

void AudioManager::OnMusicVolumeChanged(float value) {
    _musicVolume = value;
    // Moving the volume from 0.5 to 0.6 also comes through here, but the background clip is then
    // already registered and is not started twice.
    if (value != 0) PlayBackgroundMusic();
    else StopAllLoopingMusic();
}

// ---- pool actions ------------------------------------------------------------------------

AudioManager::Source AudioManager::CreatePooledItem() {
    Engine::GameObject* go = Engine::GameObject::Create("AudioSource", gameObject()->GetScene());
    go->SetActive(false);  // the pool's take activates it
    go->transform()->SetParent(transform(), false);
    auto* source = go->AddComponent<Engine::AudioSource>();
    source->SetPlayOnAwake(false);
    return Source(source);
}

void AudioManager::OnTakeFromPool(Source source) { source->gameObject()->SetActive(true); }
void AudioManager::OnReturnedToPool(Source source) { source->gameObject()->SetActive(false); }
void AudioManager::OnDestroyPoolObject(Source source) { Engine::Object::Destroy(source->gameObject()); }

}  // namespace CoreTemplate::Scripts::Core
