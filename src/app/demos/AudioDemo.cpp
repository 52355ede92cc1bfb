// `slurp --demo audio`: plays the game's sounds one after another and logs each one, then
// the swallow sound up a pitch streak and a burst of movement blops as one-shots. Headless
// runs (null backend) time the sounds exactly as a device would and quit at the end; in a
// window the round starts over.
#include <string>
#include <vector>

#include "app/Demos.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace {

using namespace Engine;

class AudioDemoPlayer : public Behaviour {
public:
    struct Step {
        std::shared_ptr<const AudioClip> clip;
        float pitch = 1;
        bool oneShot = false;
    };
    std::vector<Step> steps;
    float gapSeconds = 0.15f;  // silence between two sounds

    void Start() override {
        _source = GetComponent<AudioSource>();
        Log::Info("audio demo: " + std::to_string(steps.size()) + " sounds on the " + AudioSystem::Current()->Backend().Name() +
                  " backend");
    }

    void Update() override {
        if (_source->IsPlaying() || AudioSystem::Current()->OneShotCount() > 0) return;
        _wait -= Time::UnscaledDeltaTime();
        if (_wait > 0) return;
        if (_next == steps.size()) return Finish();
        PlayStep(steps[_next++]);
        _wait = gapSeconds;
    }

private:
    void PlayStep(const Step& s) {
        Log::Info("audio demo: playing " + s.clip->Name() + " (" + Seconds(s.clip->Length()) + ", pitch " +
                  Seconds(s.pitch).substr(0, 4) + (s.oneShot ? ", one-shot" : "") +
                  ") at t=" + Seconds(static_cast<float>(Time::UnscaledTime())));
        if (s.oneShot) {
            _source->SetPitch(s.pitch);
            _source->PlayOneShot(s.clip);
            return;
        }
        _source->SetClip(s.clip);
        _source->SetPitch(s.pitch);
        _source->Play();
    }

    void Finish() {
        Log::Info("audio demo: done at t=" + Seconds(static_cast<float>(Time::UnscaledTime())));
        _next = 0;
        _wait = 1.0f;
        if (Runtime::Current()->Settings().headless) Application::Quit();
    }

    static std::string Seconds(float s) {
        char buf[32];
        std::snprintf(buf, sizeof buf, "%.2f s", static_cast<double>(s));
        return buf;
    }

    AudioSource* _source = nullptr;
    size_t _next = 0;
    float _wait = 0;
};

void Build() {
    auto* g = GameObject::Create("AudioDemo");
    auto* source = g->AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    auto* player = g->AddComponent<AudioDemoPlayer>();
    for (const char* name : {"Click", "Coin", "Booster", "LevelUp", "Win", "Lose"})
        if (auto clip = AudioClip::LoadResource(std::string("Sounds/") + name)) player->steps.push_back({clip});
    // The eating streak: each swallow a step higher, 1.0 to 1.6.
    if (auto gulp = AudioClip::LoadResource("Sounds/Swallow"))
        for (int i = 0; i < 7; ++i) player->steps.push_back({gulp, 1.0f + 0.1f * static_cast<float>(i)});
    // Movement: the three blops in turn, as one-shots.
    for (int round = 0; round < 2; ++round)
        for (const char* name : {"Blop1", "Blop2", "Blop3"})
            if (auto clip = AudioClip::LoadResource(std::string("Sounds/") + name)) player->steps.push_back({clip, 1, true});
}

}  // namespace

SLURP_DEMO("audio", "the game's sounds in turn, a pitch streak and one-shots", Build);
