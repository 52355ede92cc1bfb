/*
 * Holds the opened skins and the selected one, and exchanges them with the store as names. A read
 * takes three steps: VisitFields takes over the names it knows and sets the others aside,
 * TakeSkippedNames hands those out, and Repair makes the list and the selection agree. Until
 * Repair has run, the list may be empty or hold duplicates, and the selection may be missing from
 * it.
 */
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

namespace {
using Enums::CharacterSkin;

std::string NameOf(CharacterSkin skin) {
    const Engine::EnumInfo* info = Engine::EnumTraits<CharacterSkin>::Info();
    for (int i = 0; i < info->count; ++i)
        if (info->values[i] == static_cast<int>(skin)) return info->names[i];
    // A value without a name is written as its number.
    return std::to_string(static_cast<int>(skin));
}

bool SkinNamed(const std::string& name, CharacterSkin& out) {
    const Engine::EnumInfo* info = Engine::EnumTraits<CharacterSkin>::Info();
    for (int i = 0; i < info->count; ++i)
        if (name == info->names[i]) {
            out = static_cast<CharacterSkin>(info->values[i]);
            return true;
        }
    return false;
}
}  // namespace

void SkinsSave::VisitFields(Engine::FieldVisitor& v) {
    // Visited as names, so that a reader can hand over each name for checking; a writer writes
    // the names unchanged.
    std::string selected = NameOf(selectedCharacterSkin);
    std::vector<std::string> opened;
    for (CharacterSkin skin : openedCharacterSkins) opened.push_back(NameOf(skin));
    // Comparing with these copies tells whether the visitor changed anything; a writer leaves both
    // equal, so the fields stay untouched.
    const std::string selectedBefore = selected;
    const std::vector<std::string> openedBefore = opened;
    Engine::Field(v, "selectedCharacterSkin", selected);
    Engine::Field(v, "openedCharacterSkins", opened);
    if (selected != selectedBefore) {
        CharacterSkin skin;
        if (SkinNamed(selected, skin)) {
            selectedCharacterSkin = skin;
            _selectionUnknown = false;
        } else {
            _skippedNames.push_back(selected);
            // The previous selection stays in place, so this flag is what makes Repair replace it
            // even when that skin is opened.
            _selectionUnknown = true;
        }
    }
    if (opened != openedBefore) {
        // The list read replaces the old one whole, the default Fourth included. Duplicates are
        // kept here for Repair to drop.
        openedCharacterSkins.clear();
        for (const std::string& name : opened) {
            CharacterSkin skin;
            if (SkinNamed(name, skin)) openedCharacterSkins.push_back(skin);
            else _skippedNames.push_back(name);
        }
    }
}

std::vector<std::string> SkinsSave::TakeSkippedNames() {
    std::vector<std::string> out;
    out.swap(_skippedNames);
    return out;
}

// The order matters: duplicates go first, then an empty list gets Fourth, so front() has an
// element when the selection is mended. An empty list with an unknown selection gives two repairs:
// Fourth opened, then Fourth selected.
std::vector<std::string> SkinsSave::Repair() {
    std::vector<std::string> repairs;
    std::vector<CharacterSkin> unique;
    for (CharacterSkin skin : openedCharacterSkins) {
        if (std::find(unique.begin(), unique.end(), skin) == unique.end()) unique.push_back(skin);
        else repairs.push_back(NameOf(skin) + " was opened twice; kept once");
    }
    openedCharacterSkins = std::move(unique);
    if (openedCharacterSkins.empty()) {
        openedCharacterSkins.push_back(CharacterSkin::Fourth);
        repairs.push_back("no skin was opened; Fourth is opened again");
    }
    if (_selectionUnknown || !IsOpened(selectedCharacterSkin)) {
        // Worded before the selection it names is overwritten.
        std::string was = _selectionUnknown ? "an unknown skin" : NameOf(selectedCharacterSkin) + ", not opened,";
        selectedCharacterSkin = openedCharacterSkins.front();
        repairs.push_back(was + " was selected; " + NameOf(selectedCharacterSkin) + " is selected instead");
    }
    _selectionUnknown = false;
    return repairs;
}

}  // namespace Data
