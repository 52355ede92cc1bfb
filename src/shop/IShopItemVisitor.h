#pragma once
// Shop logic that depends on the kind of item goes through a visitor: one Visit per item kind.
// Callers use Visit(const ShopItemData*), which hands the item to the visit of its kind; an
// absent item or a kind the visitor does not handle changes nothing (results keep their value).
#include "shop/ShopItemData.h"
#include "shop/SkinShopItemData.h"

namespace UI::Shop {

class IShopItemVisitor {
public:
    virtual ~IShopItemVisitor() = default;
    // Any kind of item (null allowed).
    void Visit(const Data::ShopItemData* shopItem) {
        if (auto* skin = dynamic_cast<const Data::SkinShopItemData*>(shopItem)) Visit(*skin);
    }
    virtual void Visit(const Data::SkinShopItemData& skinShopItem) = 0;
};

}  // namespace UI::Shop
