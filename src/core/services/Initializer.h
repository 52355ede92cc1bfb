#pragma once
// Start-up and shutdown of the game scene's services.
//
// Creation step (Awake), in this order:
//   1. reset the keyed routine runner and the registry (dropping what a previous scene left);
//   2. register PanelManager (every Panel in the loaded scenes, inactive ones included),
//      CurrencySaveManager (loads the wallet) and NewSaveManager (delay 5 s).
// Destruction step (OnDestroy): unregister PanelManager and CurrencySaveManager, empty and
// unregister NewSaveManager, reset the registry.
//
// The scene controller finishes unloading the old game scene before loading the new one, so an
// old destruction step never disposes services the new scene registered.
#include "core/Scripts.h"
#include "engine/core/Component.h"

namespace CoreTemplate::Scripts::Core {

class Initializer : public Engine::Behaviour {
public:
    // Delay of the save manager's delayed save, seconds of game time.
    static constexpr float SaveDelaySeconds = 5.0f;

    void Awake() override;
    void OnDestroy() override;
};

}  // namespace CoreTemplate::Scripts::Core
