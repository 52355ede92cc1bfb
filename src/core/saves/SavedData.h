#pragma once

#include "core/Scripts.h"
// Everything the game keeps about a player, wiped at once: the debug screen's reset and the
// desktop R key share this, so both leave the game exactly as on a fresh install.
namespace CoreTemplate::Scripts::Core::Saves {

class SavedData {
public:
    SavedData() = delete;

    // Deletes the save store's file (progress, wallet, boosters, skins) and every preference
    // entry (settings, quality choice), and forgets the cached switches. Run it while the game
    // scene is unloaded (SceneController::ReloadScene with a step), so nothing of the old
    // scene can write its data back afterwards.
    static void WipeAll();
};

}  // namespace CoreTemplate::Scripts::Core::Saves
