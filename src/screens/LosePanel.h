#pragma once
// The screen shown when the time runs out on an ordinary level: its retry button reloads the
// game scene, which starts the same level again (a loss saves nothing).
#include <memory>

#include "core/panels/Panel.h"
#include "engine/audio/AudioClip.h"
#include "engine/ui/Button.h"

namespace Panels {

class LosePanel : public CoreTemplate::Scripts::UI::Core::Panels::Panel {
public:
    // Authored.
    Engine::Ref<Engine::Button> retryButton;
    std::shared_ptr<Engine::AudioClip> loseSound;  // as the screen opens

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    // The base open and the lose sound, then the in-level screen closes.
    void Open() override;

    static void Retry();

private:
    Engine::Signal<>::ListenerId _retryListener = 0;  // Retry is static: a plain callable on the button
};

}  // namespace Panels
