#pragma once
// Developer keys of the desktop build. R: wipe the save file and the preferences, close the
// wallet, level-complete, target and debug panels, and reload the game scene. M: run the
// Magnet for MagnetSeconds as if the booster had been used, without spending one (a second M
// while it runs starts the time again).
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
