#pragma once
// The skin record kept whole in the save store under "skinSaveData": which skins the player
// has opened (in the order of opening) and which one the slime wears. Fourth is every
// player's first skin. The selection is always an opened skin; no skin is opened twice.
#include <string>
#include <vector>

#include "core/skins/CharacterSkin.h"
#include "engine/core/Fields.h"

namespace Data {

class SkinsSave {
public:
    Enums::CharacterSkin SelectedCharacterSkin() const { return selectedCharacterSkin; }
    // Throws std::invalid_argument ("value") for a skin that is not opened; nothing changes then.
    void SetSelectedCharacterSkin(Enums::CharacterSkin value);
    // The live list.
    std::vector<Enums::CharacterSkin>& OpenedCharacterSkins() { return openedCharacterSkins; }
    const std::vector<Enums::CharacterSkin>& OpenedCharacterSkins() const { return openedCharacterSkins; }
    bool IsOpened(Enums::CharacterSkin skin) const;
    // Appends `skin`; throws std::invalid_argument ("skin") when it is already opened.
    void OpenCharacterSkin(Enums::CharacterSkin skin);

    // Stored by name. Reading skips names of no skin one by one (a newer game's skins, a typo)
    // instead of refusing the whole record; TakeSkippedNames hands them out once.
    void VisitFields(Engine::FieldVisitor& v);
    std::vector<std::string> TakeSkippedNames();

    // Restores the invariants of a record read from outside: no skin opened twice, at least one
    // skin opened (Fourth), the selection an opened skin (else the first opened one). Returns a
    // sentence per repair, empty when the record was sound.
    std::vector<std::string> Repair();

private:
    Enums::CharacterSkin selectedCharacterSkin = Enums::CharacterSkin::Fourth;
    std::vector<Enums::CharacterSkin> openedCharacterSkins{Enums::CharacterSkin::Fourth};
    std::vector<std::string> _skippedNames;
    bool _selectionUnknown = false;  // the stored selection named no skin
};

}  // namespace Data
