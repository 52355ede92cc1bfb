#pragma once
// What parts outside the level code may read of the level being played (the shop sends the
// content level with its purchase event). The level spawner registers one while it exists.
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
