/*
 * Draws one shop cell and reports clicks on it. Initialize comes first: it finds the background
 * image, stores the item and fills in the picture and price. After that, lock, selection and
 * highlight are three independent marks set by the owner, each switching its own parts on or off,
 * so a cell can be highlighted while still locked.
 */
#include "shop/ShopItemView.h"

#include "engine/core/GameObject.h"

namespace UI::Shop {

SLURP_COMPONENT(ShopItemView, "ShopItemView");

void ShopItemView::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "standardBackground", standardBackground);
    Engine::Field(v, "highlightBackground", highlightBackground);
    Engine::Field(v, "standardColor", standardColor);
    Engine::Field(v, "highlightColor", highlightColor);
    Engine::Field(v, "highlightFrame", highlightFrame);
    Engine::Field(v, "contentImage", contentImage);
    Engine::Field(v, "lockImage", lockImage);
    Engine::Field(v, "priceView", priceView);
    Engine::Field(v, "selectionText", selectionText);
}

void ShopItemView::Initialize(std::shared_ptr<Data::ShopItemData> item) {
    // Must precede SetBackground, which does nothing while there is no background image.
    _backgroundImage = Engine::Ref<Engine::Image>(GetComponent<Engine::Image>());
    SetBackground(standardBackground, standardColor);
    _item = std::move(item);
    if (contentImage && Item()) contentImage->SetSprite(Item()->Image());
    if (priceView) priceView->Show(Price());
}

// The price shows only on a locked cell; Unlock hides it together with the lock picture.
void ShopItemView::Lock() {
    _isLocked = true;
    if (lockImage) lockImage->gameObject()->SetActive(true);
    if (priceView) priceView->Show(Price());
}

void ShopItemView::Unlock() {
    _isLocked = false;
    if (lockImage) lockImage->gameObject()->SetActive(false);
    if (priceView) priceView->Hide();
}

void ShopItemView::Select() {
    if (selectionText) selectionText->gameObject()->SetActive(true);
}

void ShopItemView::Unselect() {
    if (selectionText) selectionText->gameObject()->SetActive(false);
}

void ShopItemView::Highlight() {
    _highlighted = true;
    SetBackground(highlightBackground, highlightColor);
    if (highlightFrame) highlightFrame->SetActive(true);
}

void ShopItemView::UnHighlight() {
    _highlighted = false;
    SetBackground(standardBackground, standardColor);
    if (highlightFrame) highlightFrame->SetActive(false);
}

void ShopItemView::SetBackground(const std::shared_ptr<Engine::Sprite>& sprite, const Engine::Color& color) {
    Engine::Image* background = _backgroundImage.Get();
    if (!background) return;
    // Without a sprite the present picture stays and only the tint changes, so a highlight can be
    // made by colour alone.
    if (sprite) background->SetSprite(sprite);
    background->SetColor(color);
}

// The click is raised whether or not the cell is locked, so listeners have to tell the two cases
// apart.
void ShopItemView::OnPointerClick(Engine::PointerEventData& e) {
    e.Use();
    Click.Invoke(this);
}

}  // namespace UI::Shop
