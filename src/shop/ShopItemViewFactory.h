#pragma once
// Makes the cell of a shop item (a data asset naming the cell template of each item kind).
#include <memory>

#include "engine/assets/DataAsset.h"
#include "engine/assets/Template.h"
#include "shop/IShopItemVisitor.h"

namespace Engine {
class Transform;
}

namespace UI::Shop {

class ShopItemView;

class ShopItemViewFactory : public Engine::DataAsset {
public:
    // Finds the cell template for an item's kind.
    class ShopItemVisitor : public IShopItemVisitor {
    public:
        explicit ShopItemVisitor(std::shared_ptr<Engine::Template> characterSkinItemTemplate)
            : _characterSkinItemTemplate(std::move(characterSkinItemTemplate)) {}
        using IShopItemVisitor::Visit;
        void Visit(const Data::SkinShopItemData& skinShopItem) override;
        std::shared_ptr<Engine::Template> CellTemplate;  // null until a visit found one

    private:
        const std::shared_ptr<Engine::Template> _characterSkinItemTemplate;
    };

    // A new cell for `shopItem` under `parent`, initialized with it; null (an error logged)
    // when the item's kind has no cell template or the template holds no ShopItemView.
    ShopItemView* Get(const std::shared_ptr<Data::ShopItemData>& shopItem, Engine::Transform* parent) const;

    void VisitFields(Engine::FieldVisitor& v) override;

    // Authored.
    std::shared_ptr<Engine::Template> skinShopItemTemplate;
};

}  // namespace UI::Shop
