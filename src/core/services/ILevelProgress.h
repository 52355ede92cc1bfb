#pragma once
// What a library beside the game (the shop, which sends the content level with its purchase
// event) reads of the level being played: the game's LevelLink registers one for the level
// spawner's life and answers it as it answers every other reader.
#include "core/Scripts.h"
#include "core/services/IService.h"

namespace CoreTemplate::Scripts::Core {

class ILevelProgress : public IService {
public:
    // The content level (1..20) and the level number shown to the player.
    virtual int LevelNumber() const = 0;
    virtual int DisplayLevelNumber() const = 0;
    void Dispose() override {}
};

}  // namespace CoreTemplate::Scripts::Core
