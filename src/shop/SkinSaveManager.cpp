#include "shop/SkinSaveManager.h"

#include "core/services/CustomInitializer.h"
#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"

namespace Data {

// Registered by the game scene's start-up right after the core's own services.
static const bool s_registered = CoreTemplate::Scripts::Core::CustomInitializer::AddGameService<SkinSaveManager>();

SkinSaveManager::SkinSaveManager() { LoadData(); }

void SkinSaveManager::LoadData() {
    Engine::SaveResult r = Engine::SaveStore::LoadInto(SaveKey, _skinsSaveData);
    switch (r.status) {
        case Engine::SaveStatus::Ok: {
            std::vector<std::string> skipped = _skinsSaveData.TakeSkippedNames();
            for (const std::string& name : skipped)
                Engine::Log::Warning("Skin record \"" + std::string(SaveKey) + "\": no skin is named \"" + name + "\"; skipped.");
            std::vector<std::string> repairs = _skinsSaveData.Repair();
            for (const std::string& repair : repairs)
                Engine::Log::Warning("Skin record \"" + std::string(SaveKey) + "\" repaired: " + repair + ".");
            if (!skipped.empty()) _keepAsideBeforeSave = true;
            if (!skipped.empty() || !repairs.empty()) SaveData();
            return;
        }
        case Engine::SaveStatus::KeyNotFound:
            // The wallet loads first and writes the save file on a first launch, so a missing
            // skin record is the ordinary first-launch case (and the case of a save from before
            // skins existed): a warning, not an error.
            Engine::Log::Warning("Key not found: " + r.message);
            SaveData();
            return;
        case Engine::SaveStatus::FileNotFound:
            Engine::Log::Warning("File not found: " + r.message);
            SaveData();
            return;
        case Engine::SaveStatus::Failed:
            Engine::Log::Error("An error occurred: " + r.message);
            _keepAsideBeforeSave = true;
            return;
    }
}

void SkinSaveManager::SaveData() {
    if (_keepAsideBeforeSave) {
        if (!Engine::SaveStore::KeepAside(SaveKey)) {
            Engine::Log::Error("Skin record not saved: the unreadable \"" + std::string(SaveKey) + "\" could not be kept aside.");
            return;
        }
        _keepAsideBeforeSave = false;
    }
    Engine::SaveStore::Save(SaveKey, _skinsSaveData);
}

}  // namespace Data
