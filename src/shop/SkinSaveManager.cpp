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
        case Engine::SaveStatus::Ok: return;
        case Engine::SaveStatus::KeyNotFound:
            Engine::Log::Error("Key not found: " + r.message);
            SaveData();
            return;
        case Engine::SaveStatus::FileNotFound:
            Engine::Log::Warning("File not found: " + r.message);
            SaveData();
            return;
        case Engine::SaveStatus::Failed:
            Engine::Log::Error("An error occurred: " + r.message);
            return;
    }
}

void SkinSaveManager::SaveData() { Engine::SaveStore::Save(SaveKey, _skinsSaveData); }

}  // namespace Data
