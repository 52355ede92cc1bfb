#pragma once
// The skin record kept whole in the save store under "skinSaveData": which skins the player
// has opened (in the order of opening) and which one the slime wears. Fourth is every
// player's first skin. The selection is always an opened skin; no skin is opened twice.
#include <vector>

#include "engine/core/Fields.h"
#include "core/skins/CharacterSkin.h"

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

    void VisitFields(Engine::FieldVisitor& v);

private:
    Enums::CharacterSkin selectedCharacterSkin = Enums::CharacterSkin::Fourth;
    std::vector<Enums::CharacterSkin> openedCharacterSkins{Enums::CharacterSkin::Fourth};
};

}  // namespace Data
