/*
 * Turns a shop item into a live cell: a visitor picks the template for the item's kind, the
 * template is copied under the parent, and the copy's view is initialized with the item. Callers
 * must be ready for a null result.
 */
#include "shop/ShopItemViewFactory.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "shop/ShopItemView.h"

namespace UI::Shop {

SLURP_DATA_ASSET(UI::Shop::ShopItemViewFactory, "ShopItemViewFactory");

void ShopItemViewFactory::ShopItemVisitor::Visit(const Data::SkinShopItemData&) { CellTemplate = _characterSkinItemTemplate; }

void ShopItemViewFactory::VisitFields(Engine::FieldVisitor& v) { Engine::Field(v, "skinShopItemTemplate", skinShopItemTemplate); }

ShopItemView* ShopItemViewFactory::Get(const std::shared_ptr<Data::ShopItemData>& shopItem, Engine::Transform* parent) const {
    // A new visitor for each call starts with CellTemplate null, so an item without a template
    // ends in the error below and cannot pick up the template of an earlier item.
    ShopItemVisitor visitor(skinShopItemTemplate);
    visitor.Visit(shopItem.get());
    if (!visitor.CellTemplate || !visitor.CellTemplate->Root()) {
        Engine::Log::Error("ShopItemViewFactory: no cell template for item \"" +
                           (shopItem ? shopItem->Name() : std::string("(none)")) + "\".");
        return nullptr;
    }
    Engine::GameObject* cell = Engine::Instantiate(visitor.CellTemplate->Root(), parent, false);
    auto* view = cell->GetComponent<ShopItemView>();
    if (!view) {
        Engine::Log::Error("ShopItemViewFactory: the cell template \"" + visitor.CellTemplate->Path() +
                           "\" has no ShopItemView.");
        // The copy was made under the parent already, so it has to be removed or it would stay in
        // the grid as a dead cell.
        Engine::Object::Destroy(cell);
        return nullptr;
    }
    view->Initialize(shopItem);
    return view;
}

}  // namespace UI::Shop
