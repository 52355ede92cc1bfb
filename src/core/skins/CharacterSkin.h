#pragma once
// The eight slime skins. A skin's look is the template "CharacterSkins/Slime_{value + 1}".
#include <string>

#include "engine/core/Fields.h"

namespace Enums {

enum class CharacterSkin : int {
    First = 0,
    Second = 1,
    Third = 2,
    Fourth = 3,
    Fifth = 4,
    Sixth = 5,
    Seventh = 6,
    Eighth = 7,
};

// "CharacterSkins/Slime_4" for Fourth.
std::string SkinTemplatePath(CharacterSkin skin);

}  // namespace Enums

template <>
struct Engine::EnumTraits<Enums::CharacterSkin> {
    static const EnumInfo* Info();
};
