#pragma once
// Tells the player, once per run, that progress could not be saved (a full disk, a folder
// taken away): a small notice fades in over whatever screen is showing, stays a few seconds
// and fades out. It watches the save store every frame, on real time (also during a pause).
#include "core/Scripts.h"
#include "engine/core/Component.h"
#include "engine/ui/CanvasGroup.h"

namespace CoreTemplate::Scripts::UI::Panels {

class SaveNotice : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::CanvasGroup> group;  // faded; its object holds the notice's text
    float fadeSeconds = 0.25f;
    float showSeconds = 4.0f;  // fully shown, between the fades

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;

    // Starts showing the notice (what the save store's failure does).
    void Show();
    bool Showing() const { return _shownFor >= 0.0f; }

private:
    float _shownFor{-1.0f};  // seconds since Show(); below 0 when hidden
};

}  // namespace CoreTemplate::Scripts::UI::Panels
