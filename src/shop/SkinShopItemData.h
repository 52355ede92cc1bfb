#pragma once
// A shop item that sells one slime skin.
#include "core/skins/CharacterSkin.h"
#include "shop/ShopItemData.h"

namespace Data {

class SkinShopItemData : public ShopItemData {
public:
    Enums::CharacterSkin SkinType() const { return skinType; }
    void SetSkinType(Enums::CharacterSkin value) { skinType = value; }

    void VisitFields(Engine::FieldVisitor& v) override;

protected:
    Enums::CharacterSkin skinType = Enums::CharacterSkin::Fourth;  // authored
};

}  // namespace Data
