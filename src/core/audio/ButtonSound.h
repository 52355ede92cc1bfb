#pragma once
// The press sound of a button or a switch: put it on the object of a Button or a Toggle,
// before that component (a click that closes its own screen at once would otherwise switch
// this off before it hears the click). Plays, through the audio manager (so the sound switch
// and volume apply), when a finger clicks the control while it is interactable.
#include <memory>

#include "core/Scripts.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace CoreTemplate::Scripts::Core {

class ButtonSound : public Engine::Behaviour, public Engine::IPointerClickHandler {
public:
    // Authored.
    std::shared_ptr<Engine::AudioClip> clip;  // "Sounds/Click"; empty: silent
    float volume = 1.0f;                      // times the sound volume

    ButtonSound() = default;
    void VisitFields(Engine::FieldVisitor& v) override;
    void OnPointerClick(Engine::PointerEventData& e) override;

    void Play();
};

}  // namespace CoreTemplate::Scripts::Core
