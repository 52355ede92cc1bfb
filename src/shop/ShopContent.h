#pragma once
// The shop's catalogue (a data asset): the skin items in the order their cells are shown.
//
// Checked when it loads; each bad entry is an error naming the file and is left out, so the
// shop shows what is sound: an empty or missing item, a skin sold twice ("skinShopItems": the
// later entry goes), a negative price, an item without a model or a picture.
#include <memory>
#include <span>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "shop/SkinShopItemData.h"

namespace Data {

class ShopContent : public Engine::DataAsset {
public:
    using Items = std::vector<std::shared_ptr<SkinShopItemData>>;
    // Read-only view of the list itself (no copy).
    std::span<const std::shared_ptr<SkinShopItemData>> SkinShopItems() const { return skinShopItems; }

    void VisitFields(Engine::FieldVisitor& v) override;
    int Validate(const std::string& label) override;

    // Authored (public so that tests and tools can build a catalogue in code; call Validate after).
    Items skinShopItems;
};

}  // namespace Data
