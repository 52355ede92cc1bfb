#pragma once
// The skin the slime wears, as the game sees it. The shop owns the record behind it and
// registers an implementation with the service registry (see shop/SkinSaveManager.cpp); the
// game reaches it only through this interface, never through the shop's own classes.
#include "core/Scripts.h"
#include "core/services/IService.h"
#include "core/skins/CharacterSkin.h"

namespace CoreTemplate::Scripts::Core {

class ISkinSelection : public IService {
public:
    virtual Enums::CharacterSkin SelectedCharacterSkin() const = 0;
    // Throws std::invalid_argument for a skin the player has not opened; nothing changes then.
    virtual void SetSelectedCharacterSkin(Enums::CharacterSkin skin) = 0;
};

}  // namespace CoreTemplate::Scripts::Core
