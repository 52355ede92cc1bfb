/*
 * Adds the skin being sold to the fields visited for a shop item.
 */
#include "shop/SkinShopItemData.h"

namespace Data {

SLURP_DATA_ASSET(Data::SkinShopItemData, "SkinShopItemData");

void SkinShopItemData::VisitFields(Engine::FieldVisitor& v) {
    ShopItemData::VisitFields(v);
    Engine::Field(v, "skinType", skinType);
}

}  // namespace Data
