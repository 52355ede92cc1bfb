/*
 * Empties both stores, the save file first and then the preferences, keeping no state.
 */
#include "core/saves/SavedData.h"

#include "core/settings/Prefs.h"
#include "engine/storage/SaveStore.h"

namespace CoreTemplate::Scripts::Core::Saves {

void SavedData::WipeAll() {
    Engine::SaveStore::DeleteFile();
    Prefs::DeleteAll();
}

}  // namespace CoreTemplate::Scripts::Core::Saves
