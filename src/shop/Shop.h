#pragma once
// The grid of the shop: one cell per catalogue item under `content` (laid out by the grid layout
// on that object), the worn skin's cell selected and highlighted. Highlight marks the cell being
// looked at, selection the worn skin; a click moves the highlight only. Cells are made anew by
// every Show and never reused.
#include <memory>
#include <span>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Signal.h"
#include "shop/ShopItemViewFactory.h"
#include "shop/SkinShopItemData.h"
#include "shop/SkinVisitors.h"

namespace UI::Shop {

class ShopItemView;

class Shop : public Engine::Behaviour {
public:
    Engine::Signal<ShopItemView*> ItemViewClicked;

    // Authored.
    Engine::Ref<Engine::RectTransform> content;
    std::shared_ptr<ShopItemViewFactory> shopItemViewFactory;

    Shop() = default;
    void VisitFields(Engine::FieldVisitor& v) override;
    void OnDestroy() override;

    // The checkers stay the caller's (the shop screen's) and must outlive this grid.
    void Initialize(OpenedSkinsChecker* openedSkinsChecker, SelectedSkinsChecker* selectedSkinsChecker);
    void Show(std::span<const std::shared_ptr<Data::SkinShopItemData>> items);
    void Select(ShopItemView* cell);
    void Highlight(ShopItemView* cell);
    void Clear();

    // Current cells in display order (destroyed ones are gone from the list).
    std::vector<ShopItemView*> Cells() const;
    // The cell showing `item`, or null.
    ShopItemView* CellOf(const Data::ShopItemData* item) const;

private:
    void OnCellClick(ShopItemView* cell);
    std::vector<Engine::Ref<ShopItemView>> _shopItems{};
    OpenedSkinsChecker* _openedSkinsChecker{};
    SelectedSkinsChecker* _selectedSkinsChecker{};
};

}  // namespace UI::Shop
