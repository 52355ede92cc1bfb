#pragma once
// The eating exclamation: a random short phrase shown in the world just above the slime,
// placed sideways by a random share of the slime's size and leaning with that share. Bites
// call Bite(), which speaks at most once every `minInterval` seconds so the phrases stay a
// treat; a level up says its own phrase.
#include <string>
#include <vector>

#include "core/services/Singleton.h"
#include "hud/player/ParticleTextEffect.h"

namespace UI {

class OmNomText : public Scripts::Core::Singleton<OmNomText> {
public:
    OmNomText() = default;

    Engine::Ref<ParticleTextEffect> omNomText;
    std::vector<std::string> onNomTexts;  // the phrases to choose from: string-table keys (or phrases as written)
    float minInterval = 1.2f;             // seconds between two phrases from bites
    std::string levelUpText = "eat.levelUp";  // a string-table key, or a phrase as written

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    // The scene's instance, or null when it has none (never creates one).
    static OmNomText* Current() { return s_current.Get(); }

    void Say();
    // The same with the sideways share r (-0.3..0.3) given, for callers that choose it.
    void SayAt(float r);
    // A bite of the slime: says a phrase unless one was said less than `minInterval` ago.
    void Bite();
    // The level-up phrase, upright over the slime's centre.
    void LevelUp();
    int Said() const { return _said; }

private:
    void SayPhrase(float r, const std::string& phrase);

    static inline Engine::Ref<OmNomText> s_current;
    double _lastSaid{-1e9};
    int _said{};
};

}  // namespace UI
