#pragma once
// Developer keys of the desktop build. R: wipe the save file and the preferences, close the
// wallet, level-complete, target and debug panels, and reload the game scene. M: run the
// Magnet as if the booster had been used, without spending one.
#include "engine/core/Component.h"

namespace Core {

class Debug : public Engine::Behaviour {
public:
    void Update() override;

    void WipeAndRestart();
    static void ForceMagnet();

private:
    static void ClosePanels();
};

}  // namespace Core
