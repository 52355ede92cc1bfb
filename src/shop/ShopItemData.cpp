/*
 * Binds an item's model, picture, price and display name to the field names its asset data uses.
 */
#include "shop/ShopItemData.h"

namespace Data {

SLURP_DATA_ASSET(Data::ShopItemData, "ShopItemData");

void ShopItemData::VisitFields(Engine::FieldVisitor& v) {
    Engine::Field(v, "model", model);
    Engine::Field(v, "image", image);
    Engine::Field(v, "price", price);
    Engine::Field(v, "displayName", displayName);
}

}  // namespace Data
