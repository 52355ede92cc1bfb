#include "shop/SkinsSave.h"

#include <algorithm>
#include <stdexcept>

namespace Data {

bool SkinsSave::IsOpened(Enums::CharacterSkin skin) const {
    return std::find(openedCharacterSkins.begin(), openedCharacterSkins.end(), skin) != openedCharacterSkins.end();
}

void SkinsSave::SetSelectedCharacterSkin(Enums::CharacterSkin value) {
    if (!IsOpened(value)) throw std::invalid_argument("value");
    selectedCharacterSkin = value;
}

void SkinsSave::OpenCharacterSkin(Enums::CharacterSkin skin) {
    if (IsOpened(skin)) throw std::invalid_argument("skin");
    openedCharacterSkins.push_back(skin);
}

void SkinsSave::VisitFields(Engine::FieldVisitor& v) {
    Engine::Field(v, "selectedCharacterSkin", selectedCharacterSkin);
    Engine::Field(v, "openedCharacterSkins", openedCharacterSkins);
}

}  // namespace Data
