#pragma once
// The four visitors of the skin record: two checkers whose result is read right after a visit
// on the same instance, and the two actions of the shop. Each visit reaches the record through
// the service lookup of SkinSaveManager (nothing kept between visits); none of them saves
// (the shop screen does, after each change).
#include "shop/IShopItemVisitor.h"

namespace UI::Shop {

class OpenedSkinsChecker : public IShopItemVisitor {
public:
    using IShopItemVisitor::Visit;
    void Visit(const Data::SkinShopItemData& skinShopItem) override;
    bool IsOpened = false;
};

class SelectedSkinsChecker : public IShopItemVisitor {
public:
    using IShopItemVisitor::Visit;
    void Visit(const Data::SkinShopItemData& skinShopItem) override;
    bool IsSelected = false;
};

// Makes the item's skin the selected one; the record refuses a skin that is not opened
// (std::invalid_argument), so callers select only opened skins.
class SkinSelector : public IShopItemVisitor {
public:
    using IShopItemVisitor::Visit;
    void Visit(const Data::SkinShopItemData& skinShopItem) override;
};

// Opens the item's skin; the record refuses one already opened (std::invalid_argument).
class SkinUnlocker : public IShopItemVisitor {
public:
    using IShopItemVisitor::Visit;
    void Visit(const Data::SkinShopItemData& skinShopItem) override;
};

}  // namespace UI::Shop
