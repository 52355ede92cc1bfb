#pragma once
// The one way to reach the level being played, for every part outside the level code: its
// numbers, whether play runs, the level's coin count and the target panel's flying icons. It
// reaches the scene's level spawner (its singleton slot: claimed when it wakes, empty once it
// is destroyed) and never makes one, and the scene's panels through the panel manager; nothing
// is remembered here between scenes or engines. The shop, which may not include the game,
// reads the same numbers through the core's ILevelProgress, which this module answers.
//
// Without a level spawner in the loaded scenes (gameplay tests, the slime demo) the flags and
// the coin count are kept here and can be set directly, and the level reads as level 1 shown
// as 1, not a bonus level: what a fresh save plays.
#include <string>

#include "engine/core/Math.h"

namespace Gameplay {

class LevelSpawner;

class LevelLink {
public:
    LevelLink() = delete;
    // The content level (1..20, then 10..20 again) and the level number shown to the player.
    static int LevelNumber();
    static int DisplayLevelNumber();
    static bool BonusLevel();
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

    // The spawner that holds the scene's level slot offers the level's numbers to the
    // libraries beside the game (ILevelProgress) while it lives.
    static void Offer(LevelSpawner& spawner);
    static void Withdraw(const LevelSpawner& spawner);

    // Used when the scene has no level spawner.
    static void SetGameStarted(bool value);
    static void SetLevelFinished(bool value);
    static void ResetLocal();

    // The level a scene without a spawner reads as.
    static constexpr int LocalLevelNumber = 1;

private:
    static inline bool _gameStarted = false;
    static inline bool _levelFinished = false;
    static inline int _coins = 0;
};

}  // namespace Gameplay
