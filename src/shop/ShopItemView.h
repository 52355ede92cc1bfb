#pragma once
// One cell of the shop grid: the item's picture on a card, a lock and the price while the item
// is not owned, a "worn" mark on the skin the slime wears, and a highlight on the cell being
// previewed. A click anywhere on the card raises Click with the cell.
#include <memory>

#include "core/extensions/ValueView.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/Signal.h"
#include "shop/ShopItemData.h"

namespace UI::Shop {

class ShopItemView : public Engine::Behaviour, public Engine::IPointerClickHandler {
public:
    Engine::Signal<ShopItemView*> Click;

    // Authored.
    std::shared_ptr<Engine::Sprite> standardBackground;    // card picture when not highlighted (may be none)
    std::shared_ptr<Engine::Sprite> highlightBackground;   // card picture when highlighted (may be none)
    Engine::Color standardColor = Engine::Color::White();  // card colour, for procedural cards
    Engine::Color highlightColor = Engine::Color::White();
    Engine::Ref<Engine::GameObject> highlightFrame;  // shown while highlighted (may be none)
    Engine::Ref<Engine::Image> contentImage;
    Engine::Ref<Engine::Image> lockImage;
    Engine::Ref<Common::IntValueView> priceView;
    Engine::Ref<Engine::Image> selectionText;

    ShopItemView() = default;
    void VisitFields(Engine::FieldVisitor& v) override;

    void Initialize(std::shared_ptr<Data::ShopItemData> item);
    void Lock();
    void Unlock();
    void Select();
    void Unselect();
    void Highlight();
    void UnHighlight();
    void OnPointerClick(Engine::PointerEventData& e) override;

    const std::shared_ptr<Data::ShopItemData>& Item() const { return _item; }
    void SetItem(std::shared_ptr<Data::ShopItemData> item) { _item = std::move(item); }
    bool IsLocked() const { return _isLocked; }
    void SetIsLocked(bool value) { _isLocked = value; }
    bool IsSelected() const { return selectionText && selectionText->gameObject()->activeSelf(); }
    bool IsHighlighted() const { return _highlighted; }
    int Price() const { return Item() ? Item()->Price() : 0; }
    std::shared_ptr<Engine::Template> Model() const { return Item() ? Item()->Model() : nullptr; }

private:
    void SetBackground(const std::shared_ptr<Engine::Sprite>& sprite, const Engine::Color& color);
    Engine::Ref<Engine::Image> _backgroundImage{};
    std::shared_ptr<Data::ShopItemData> _item{};
    bool _isLocked{};
    bool _highlighted{};
};

}  // namespace UI::Shop
