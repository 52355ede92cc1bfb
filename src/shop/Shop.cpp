/*
 * Builds a grid of item cells and keeps their highlight and selection marks exclusive. Initialize
 * must supply both checkers before Show, which removes the old cells, makes one per item and sets
 * its state from the checkers' answers. Clicks on a cell come back through OnCellClick, which
 * moves the highlight and passes the cell on to the listeners of ItemViewClicked.
 */
#include "shop/Shop.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/GridLayoutGroup.h"
#include "shop/ShopItemView.h"

namespace UI::Shop {

SLURP_COMPONENT(Shop, "Shop");

void Shop::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "content", content);
    Engine::Field(v, "shopItemViewFactory", shopItemViewFactory);
}

void Shop::OnDestroy() { _shopItems.clear(); }

void Shop::Initialize(OpenedSkinsChecker* openedSkinsChecker, SelectedSkinsChecker* selectedSkinsChecker) {
    _openedSkinsChecker = openedSkinsChecker;
    _selectedSkinsChecker = selectedSkinsChecker;
}

void Shop::Show(std::span<const std::shared_ptr<Data::SkinShopItemData>> items) {
    Clear();
    if (!content || !shopItemViewFactory || !_openedSkinsChecker || !_selectedSkinsChecker) {
        Engine::Log::Error("Shop: no content, cell factory or checkers; the grid stays empty.");
        return;
    }
    for (const std::shared_ptr<Data::SkinShopItemData>& item : items) {
        ShopItemView* cell = shopItemViewFactory->Get(item, content->transform());
        if (!cell) continue;
        cell->Click.AddListener(this, &Shop::OnCellClick);
        cell->Unselect();
        cell->UnHighlight();
        // The visit leaves its answer in IsOpened, so it has to be read before the next item is
        // visited.
        _openedSkinsChecker->Visit(item.get());
        if (_openedSkinsChecker->IsOpened) {
            _selectedSkinsChecker->Visit(item.get());
            if (_selectedSkinsChecker->IsSelected) {
                cell->Select();
                cell->Highlight();
                // Reports the worn skin as if it had been clicked. The cell joins _shopItems only
                // further down, so during this call Cells() does not contain it yet.
                ItemViewClicked.Invoke(cell);
            }
            cell->Unlock();
        } else {
            cell->Lock();
        }
        _shopItems.emplace_back(cell);
    }
    if (auto* grid = content->GetComponent<Engine::GridLayoutGroup>()) grid->SetLayoutNow();
}

void Shop::OnCellClick(ShopItemView* cell) {
    Highlight(cell);
    ItemViewClicked.Invoke(cell);
}

// Clearing all the marks first leaves at most one cell highlighted; null just clears them.
void Shop::Highlight(ShopItemView* cell) {
    for (ShopItemView* c : Cells()) c->UnHighlight();
    if (cell) cell->Highlight();
}

void Shop::Select(ShopItemView* cell) {
    for (ShopItemView* c : Cells()) c->Unselect();
    if (cell) cell->Select();
}

void Shop::Clear() {
    for (ShopItemView* cell : Cells()) {
        cell->Click.RemoveListener(this, &Shop::OnCellClick);
        // Out of the layout at once; the object itself goes at the end of the frame.
        cell->gameObject()->SetActive(false);
        Engine::Object::Destroy(cell->gameObject());
    }
    _shopItems.clear();
}

// Returns a fresh list that skips references whose cell is gone, so callers may loop over it while
// _shopItems changes.
std::vector<ShopItemView*> Shop::Cells() const {
    std::vector<ShopItemView*> out;
    for (const Engine::Ref<ShopItemView>& cell : _shopItems)
        if (cell) out.push_back(cell.Get());
    return out;
}

// Matches by the address of the asset, not by its name or price.
ShopItemView* Shop::CellOf(const Data::ShopItemData* item) const {
    for (ShopItemView* cell : Cells())
        if (cell->Item().get() == item) return cell;
    return nullptr;
}

}  // namespace UI::Shop
