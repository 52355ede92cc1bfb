#pragma once
// A small game scene for the slime, built in code around the authored slime template: the
// core's start-up (services, save load), the pools, the audio manager, the player panel, the
// camera rig with the main camera, both joysticks, a floor, and the slime at the origin.
// Play runs from the start (no level spawner: the level flags are set directly) and edibles
// are made on demand with real bodies. Haptics go to a recording backend.
#include <string>

#include "core/CoreTest.h"
#include "engine/core/GameObject.h"
#include "engine/services/HapticsService.h"
#include "engine/ui/Joystick.h"

namespace Gameplay {
class Player;
class Edible;
class CameraFollow;
class MyDynamicJoystick;
}  // namespace Gameplay
namespace UI {
class PlayerPanel;
}

namespace Slurp::Test {

class GameplayTest : public CoreTest {
protected:
    GameplayTest();
    ~GameplayTest() override;

    // Builds and wakes the scene (one frame stepped). `started`: the level is running.
    void BuildScene(bool started = true);

    Gameplay::Player* Slime() const;
    Gameplay::CameraFollow* Camera() const;
    Gameplay::MyDynamicJoystick* Sticks() const;
    UI::PlayerPanel* Panel() const;
    // Deflects the live stick (-1..1 per axis); (0, 0) releases it.
    void Steer(float h, float v);
    // A box of `size` units with a body resting on the floor at (x, z).
    Gameplay::Edible* MakeEdible(int level, float xp, float x, float z, float size = 0.5f, const std::string& name = "Item");
    // Runs physics steps only (frames of exactly one fixed step).
    void StepFixed(int steps = 1) { Step(steps, 0.02f); }

    Engine::MemoryHaptics* haptics = nullptr;
    Engine::GameObject* sceneRoot = nullptr;
};

}  // namespace Slurp::Test
