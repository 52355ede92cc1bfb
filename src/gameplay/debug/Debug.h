#pragma once
// Developer keys, in Debug builds or with --debug only (Application::IsDebugBuild).
// R: close the wallet, level-complete, target and debug panels and reload the game scene,
// wiping the save file and the preferences while it is unloaded. M: run the Magnet as if the
// booster had been used, without spending one, for MagnetSeconds (a second M while it runs
// starts the time again).
#include "engine/core/Component.h"

namespace Core {

class Debug : public Engine::Behaviour {
public:
    void Update() override;

    static constexpr float MagnetSeconds = 10.0f;

    void WipeAndRestart();
    void ForceMagnet();

private:
    static void ClosePanels();
    Engine::Routine EndMagnetAfter(float seconds);
    Engine::RoutineHandle _magnet;
};

}  // namespace Core
