#pragma once
// Owns the skin record: made (and loaded from the save store) by the game scene's start-up,
// disposed when the scene goes. The shop opens and selects skins on the record and calls
// SaveData after each change; the slime dresses itself from SelectedCharacterSkin.
#include "core/services/IService.h"
#include "shop/SkinsSave.h"

namespace Data {

class SkinSaveManager : public Scripts::Core::IService {
public:
    static constexpr const char* SaveKey = "skinSaveData";

    SkinSaveManager();
    SkinsSave& SkinsSaveData() { return _skinsSaveData; }
    const SkinsSave& SkinsSaveData() const { return _skinsSaveData; }

    // Fills the record from the store. No file or no key: logged, then the defaults are
    // written. Names of no skin are skipped one by one (the save file copied aside first: they
    // may be a newer game's skins) and the record is repaired (SkinsSave::Repair), each with a
    // warning, then saved. A record that still cannot be read: an error, nothing written now
    // (the save store keeps a copy of the file before anything can write over it), play goes on
    // with what could be read, repaired.
    void LoadData();
    void SaveData();
    void Dispose() override {}

private:
    // Skips unknown names and repairs the record, with warnings; true when anything changed.
    bool CheckRecord();
    SkinsSave _skinsSaveData;
};

}  // namespace Data
