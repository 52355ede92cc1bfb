/*
 * Runs a timed scenario against the core services. Awake creates and registers the save manager
 * before it schedules the two delayed steps, because the first of them uses it. OnDestroy undoes
 * the registration.
 */
#include "core/cameras/ClassForTestingDifferent.h"

#include "core/audio/AudioManager.h"
#include "core/cameras/CameraBrain.h"
#include "core/services/ServiceLocator.h"

namespace CoreTemplate::Scripts {

SLURP_COMPONENT(ClassForTestingDifferent, "ClassForTestingDifferent");

using Core::ServiceLocator;
using Core::Saves::NewSaveManager;

void ClassForTestingDifferent::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "audioClip", audioClip);
}

void ClassForTestingDifferent::Awake() {
    _saveManager = std::make_shared<NewSaveManager>(5.0f);
    ServiceLocator::RegisterService<NewSaveManager>(_saveManager);
    Invoke("Delayed", FirstDelay, [this] { Delayed(); });
    Invoke("Delayed2", SecondDelay, [this] { Delayed2(); });
}

void ClassForTestingDifferent::Update() {
    if (_blend) _blend->Advance();
}

// IsRegistered is tested first, so GetService is not called when there is no such service.
// Managers are compared by address.
void ClassForTestingDifferent::OnDestroy() {
    // Leave the registry as it was: take out the manager only if it is ours.
    if (ServiceLocator::IsRegistered<NewSaveManager>() && &ServiceLocator::GetService<NewSaveManager>() == _saveManager.get())
        ServiceLocator::UnregisterService<NewSaveManager>();
}

void ClassForTestingDifferent::Delayed() {
    _saveManager->Load();
    Core::CameraBrain::I()->ActivateCamera(1);
    Core::AudioManager::I()->Play2DSound(audioClip, 1.0f, 1.0f, false);
}

// The blend begun at 2.5 s lasts 2 s, so by 7.5 s it is normally over and this one starts from
// camera 1's own pose.
void ClassForTestingDifferent::Delayed2() { Core::CameraBrain::I()->ActivateCamera(0); }

}  // namespace CoreTemplate::Scripts
