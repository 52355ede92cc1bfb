/*
 * Carries a shop item's skin type into the skin record: the checkers copy the answer into their
 * public flag, the other two change the record.
 */
#include "shop/SkinVisitors.h"

#include "core/services/ServiceLocator.h"
#include "shop/SkinSaveManager.h"

namespace UI::Shop {

namespace {
// Hands back a reference, so changes made through it land in the service's own record.
Data::SkinsSave& Record() { return Scripts::Core::ServiceLocator::GetService<Data::SkinSaveManager>().SkinsSaveData(); }
}  // namespace

void OpenedSkinsChecker::Visit(const Data::SkinShopItemData& item) { IsOpened = Record().IsOpened(item.SkinType()); }

void SelectedSkinsChecker::Visit(const Data::SkinShopItemData& item) {
    IsSelected = Record().SelectedCharacterSkin() == item.SkinType();
}

void SkinSelector::Visit(const Data::SkinShopItemData& item) { Record().SetSelectedCharacterSkin(item.SkinType()); }

void SkinUnlocker::Visit(const Data::SkinShopItemData& item) { Record().OpenCharacterSkin(item.SkinType()); }

}  // namespace UI::Shop
