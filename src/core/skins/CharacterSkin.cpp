/*
 * Turns a skin into its template path and gives the enum's names to field visitors.
 */
#include "core/skins/CharacterSkin.h"

namespace Enums {

std::string SkinTemplatePath(CharacterSkin skin) { return "CharacterSkins/Slime_" + std::to_string(static_cast<int>(skin) + 1); }

}  // namespace Enums

const Engine::EnumInfo* Engine::EnumTraits<Enums::CharacterSkin>::Info() {
    // Names and values pair up by index, and the count below must match both arrays.
    static const char* const names[] = {"First", "Second", "Third", "Fourth", "Fifth", "Sixth", "Seventh", "Eighth"};
    static const int values[] = {0, 1, 2, 3, 4, 5, 6, 7};
    static const EnumInfo info{names, values, 8};
    return &info;
}
