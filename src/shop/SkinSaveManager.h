#pragma once
// Owns the skin record: made (and loaded from the save store) by the game scene's start-up,
// disposed when the scene goes. The shop opens and selects skins on the record and calls
// SaveData after each change; the slime dresses itself from SelectedCharacterSkin.
#include "core/services/IService.h"
#include "shop/SkinsSave.h"

namespace Data {

class SkinSaveManager : public CoreTemplate::Scripts::Core::IService {
public:
    static constexpr const char* SaveKey = "skinSaveData";

    SkinSaveManager();
    SkinsSave& SkinsSaveData() { return _skinsSaveData; }
    const SkinsSave& SkinsSaveData() const { return _skinsSaveData; }

    // Fills the record from the store. No file or no key: logged, then the defaults are
    // written. Names of no skin are skipped one by one and the record is repaired (Repair), each
    // with a warning, then saved. A record that still cannot be read: an error, nothing written
    // now, play goes on with the defaults; the stored record is kept aside
    // (SaveStore::KeepAside) before the first save writes over it. Skipped names are kept aside
    // the same way, since they may be skins of a newer game.
    void LoadData();
    void SaveData();
    void Dispose() override {}

private:
    SkinsSave _skinsSaveData;
    bool _keepAsideBeforeSave = false;
};

}  // namespace Data
