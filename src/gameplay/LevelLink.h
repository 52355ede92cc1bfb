#pragma once
// What the slime and the edibles need from the level: whether play runs, the level's coin
// count, and the target panel's flying icons. The level spawner and the target panel are
// built beside this module; this class is the one place that reaches them, so the gameplay
// code reads the same whichever scene it runs in. It reaches them through their scene (the
// spawner's singleton slot, the scene's panel manager), never by a cache of its own.
//
// Without a level spawner in the loaded scenes (gameplay tests, the slime demo) the flags and
// the coin count are kept here and can be set directly.
#include <string>

#include "engine/core/Math.h"

namespace Gameplay {

class LevelLink {
public:
    LevelLink() = delete;
    static bool GameStarted();
    static bool LevelFinished();
    // The level has started but its countdown waits (for the free booster on offer): nothing
    // steers the slime meanwhile, whatever the input.
    static bool CountdownWaiting();
    // The player may steer: the level runs, its countdown is not waiting and it has not finished.
    static bool Steering() { return GameStarted() && !LevelFinished() && !CountdownWaiting(); }
    static int Coins();
    static void AddCoins(int amount);
    // Flies the target's icon to its card when `name` is one of the level's targets.
    static void ProcessTarget(const Engine::Vector3& worldPosition, const std::string& name);

    // Used when the scene has no level spawner.
    static void SetGameStarted(bool value);
    static void SetLevelFinished(bool value);
    static void ResetLocal();

private:
    static inline bool _gameStarted = false;
    static inline bool _levelFinished = false;
    static inline int _coins = 0;
};

}  // namespace Gameplay
