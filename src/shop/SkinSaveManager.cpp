#include "shop/SkinSaveManager.h"

#include "core/services/CustomInitializer.h"
#include "core/skins/ISkinSelection.h"
#include "engine/core/Log.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SaveStore.h"

namespace Data {

namespace {
using Scripts::Core::ISkinSelection;
using Scripts::Core::ServiceLocator;

// What the game sees of the skin record: the selection, through the core's interface.
class SkinSelection final : public ISkinSelection {
public:
    Enums::CharacterSkin SelectedCharacterSkin() const override {
        return ServiceLocator::GetService<SkinSaveManager>().SkinsSaveData().SelectedCharacterSkin();
    }
    void SetSelectedCharacterSkin(Enums::CharacterSkin skin) override {
        ServiceLocator::GetService<SkinSaveManager>().SkinsSaveData().SetSelectedCharacterSkin(skin);
    }
    void Dispose() override {}
};
}  // namespace

// Registered by the game scene's start-up right after the core's own services; the selection
// right after the record it reads (and so unregistered before it).
static const bool s_registered = Scripts::Core::CustomInitializer::AddGameService<SkinSaveManager>();
static const bool s_selection = Scripts::Core::CustomInitializer::AddGameService<ISkinSelection, SkinSelection>();

SkinSaveManager::SkinSaveManager() { LoadData(); }

void SkinSaveManager::LoadData() {
    Engine::SaveResult r = Engine::SaveStore::LoadInto(SaveKey, _skinsSaveData);
    switch (r.status) {
        case Engine::SaveStatus::Ok:
            // A record mended on load is written back at once, so the next launch reads it clean.
            if (CheckRecord()) SaveData();
            return;
        case Engine::SaveStatus::KeyNotFound:
            // The wallet loads first and writes the save file on a first launch, so a missing
            // skin record is the ordinary first-launch case (and the case of a save from before
            // skins existed): a warning, not an error.
            if (!r.reported) Engine::Log::Warning("Key not found: " + r.message);
            SaveData();
            return;
        case Engine::SaveStatus::FileNotFound:
            if (!r.reported) Engine::Log::Warning("File not found: " + r.message);
            SaveData();
            return;
        case Engine::SaveStatus::Failed:
            if (!r.reported) Engine::Log::Error("An error occurred: " + r.message);
            // The store kept a copy of the file; what it could read is in the record, which must
            // still hold together (a selection read without its list is not owned).
            if (r.partial) CheckRecord();
            return;
    }
}

void SkinSaveManager::SaveData() { Engine::SaveStore::Save(SaveKey, _skinsSaveData); }

bool SkinSaveManager::CheckRecord() {
    std::vector<std::string> skipped = _skinsSaveData.TakeSkippedNames();
    for (const std::string& name : skipped)
        Engine::Log::Warning("Skin record \"" + std::string(SaveKey) + "\": no skin is named \"" + name + "\"; skipped.");
    if (!skipped.empty()) {
        // Names of no skin we know may be a newer game's skins: keep the file as it was.
        Engine::SaveStore::Flush();  // the file on disk as the store holds it
        std::string path = Engine::SaveStore::FilePath();
        std::string copy = path.empty() ? "" : Engine::AtomicFile::CopyAside(path, "unknown-skins");
        if (!copy.empty()) Engine::Log::Warning("Skin record: kept a copy of the save file as \"" + copy + "\".");
    }
    std::vector<std::string> repairs = _skinsSaveData.Repair();
    for (const std::string& repair : repairs)
        Engine::Log::Warning("Skin record \"" + std::string(SaveKey) + "\" repaired: " + repair + ".");
    return !skipped.empty() || !repairs.empty();
}

}  // namespace Data
