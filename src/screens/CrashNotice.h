#pragma once
// Tells the player, once, that the last run crashed and where its report was saved: a small card
// over the main screen with the report's path and a "Got it" button. It waits until the main
// screen shows (not over a level, the shop or a loading screen), stays until dismissed (the
// button or a tap on the card) or the main screen goes, and is not shown again: the report was moved aside when this
// start found it, so the next start finds none.
#include <string>

#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Label.h"

namespace Panels {

class CrashNotice : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::CanvasGroup> group;     // faded and made clickable while shown
    Engine::Ref<Engine::Label> path;            // shows the report's path
    Engine::Ref<Engine::Button> dismiss;        // "Got it"
    Engine::Ref<Engine::Button> card;           // a tap on the card dismisses too
    float fadeSeconds = 0.25f;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    // What the start does with the report the last run left (its path): the notice takes it
    // the next time the main screen shows. "" clears it.
    static void Tell(const std::string& reportPath);
    static const std::string& Pending();

    bool Showing() const { return _showing; }
    void Dismiss();

private:
    void Apply(float alpha);
    bool _showing{false};
    float _alpha{0.0f};
};

}  // namespace Panels
