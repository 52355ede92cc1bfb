#pragma once
// Base of every screen and pop-up. A panel is open while its scene object is active. Opening
// activates it and plays its "OpenPopup" clip or makes its canvas group opaque; closing runs
// the one-shot OnClose hooks first, then plays "ClosePopupTwist" (deactivating when the clip
// ends) or makes the group transparent and deactivates at once.
//
// Subclasses override OnEnable/OnDisable/Open/Close and usually call the base inside.
#include <functional>
#include <string>
#include <vector>

#include "core/Scripts.h"
#include "core/extensions/Optional.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/ClipPlayer.h"

namespace CoreTemplate::Scripts::UI::Core::Panels {

class Panel : public Engine::Behaviour {
public:
    static constexpr const char* OpenClip = "OpenPopup";
    static constexpr const char* CloseClip = "ClosePopupTwist";

    // Authored.
    Extensions::Optional<Engine::Ref<Engine::Button>> closeOutside;        // a click closes the panel
    Extensions::Optional<Engine::Ref<Engine::ClipPlayer>> openAnimation;   // plays "OpenPopup"
    Extensions::Optional<Engine::Ref<Engine::ClipPlayer>> closeAnimation;  // plays "ClosePopupTwist"
    Engine::Ref<Engine::CanvasGroup> popup;                                // opacity when no clip is enabled

    // Run at the start of every close, then emptied: each hook fires once.
    std::vector<std::function<void()>> OnClose;

    Panel() = default;
    void VisitFields(Engine::FieldVisitor& v) override;

    // With closeOutside enabled: adds / removes Close as a click listener of that button.
    void OnEnable() override;
    void OnDisable() override;

    virtual void Open();
    virtual void Close();

    bool IsOpen() const;

protected:
    // Plays `animationName` and deactivates the panel once the clip stops (polled per frame).
    Engine::Routine WaitForAnimation(Engine::Ref<Engine::ClipPlayer> animationToPlay, std::string animationName);

private:
    void SetPopupAlpha(float alpha);
    bool _warnedNoPopup{};
};

}  // namespace CoreTemplate::Scripts::UI::Core::Panels
