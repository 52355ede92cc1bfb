#pragma once
// The eating exclamation: a random short phrase shown in particle text just above the slime,
// placed sideways by a random share of the slime's size and leaning with that share.
#include <string>
#include <vector>

#include "core/services/Singleton.h"
#include "hud/player/ParticleTextEffect.h"

namespace UI {

class OmNomText : public CoreTemplate::Scripts::Core::Singleton<OmNomText> {
public:
    OmNomText() = default;
    OmNomText(const OmNomText& o) : Singleton(o), omNomText(o.omNomText), onNomTexts(o.onNomTexts) {}

    Engine::Ref<ParticleTextEffect> omNomText;
    std::vector<std::string> onNomTexts;  // the phrases to choose from

    void VisitFields(Engine::FieldVisitor& v) override;
    void Say();
    // The same with the sideways share r (-0.3..0.3) given, for callers that choose it.
    void SayAt(float r);
};

}  // namespace UI
