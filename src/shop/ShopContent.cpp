/*
 * Reads the catalogue's list and filters it in Validate, which rebuilds the list from the entries
 * that pass and returns how many were dropped.
 */
#include "shop/ShopContent.h"

#include <set>

#include "engine/core/Log.h"

namespace Data {

SLURP_DATA_ASSET(Data::ShopContent, "ShopContent");

void ShopContent::VisitFields(Engine::FieldVisitor& v) { Engine::Field(v, "skinShopItems", skinShopItems); }

int ShopContent::Validate(const std::string& label) {
    int problems = 0;
    std::set<Enums::CharacterSkin> sold;
    Items kept;
    for (size_t i = 0; i < skinShopItems.size(); ++i) {
        const std::shared_ptr<SkinShopItemData>& item = skinShopItems[i];
        std::string where = label + ": skinShopItems[" + std::to_string(i) + "]";
        std::string why;
        // The null test must stay first, since the later ones read through item. One reason is
        // reported per entry, the first that applies.
        if (!item) why = "no item";
        else if (sold.count(item->SkinType())) why = "sells a skin an earlier entry already sells (skinShopItems)";
        else if (item->Price() < 0) why = "has a negative price " + std::to_string(item->Price());
        else if (!item->Model()) why = "has no model";
        else if (!item->Image()) why = "has no picture";
        if (!why.empty()) {
            Engine::Log::Error(where + (item ? " \"" + item->Name() + "\" " : " ") + why + "; left out of the shop.");
            ++problems;
            continue;
        }
        // Only a kept entry claims its skin: if entry 0 has no model and entry 1 is a sound one
        // for the same skin, entry 1 stays.
        sold.insert(item->SkinType());
        kept.push_back(item);
    }
    skinShopItems = std::move(kept);
    return problems;
}

}  // namespace Data
