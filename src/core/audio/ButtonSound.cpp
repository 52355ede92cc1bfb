/*
 * Plays its clip through AudioManager when clicked, provided a Selectable on the same object is
 * interactable; calling Play directly skips that check, and without a clip nothing happens.
 */
#include "core/audio/ButtonSound.h"

#include "core/audio/AudioManager.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Selectable.h"

namespace CoreTemplate::Scripts::Core {

SLURP_COMPONENT(ButtonSound, "ButtonSound");

void ButtonSound::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "clip", clip);
    Engine::Field(v, "volume", volume);
}

void ButtonSound::OnPointerClick(Engine::PointerEventData&) {
    auto* control = GetComponent<Engine::Selectable>();
    if (control && control->IsInteractable()) Play();
}

void ButtonSound::Play() {
    if (clip) AudioManager::I()->Play2DSound(clip, volume);
}

}  // namespace CoreTemplate::Scripts::Core
