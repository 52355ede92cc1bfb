/*
 * Passes presses of the wrapped button on to Click while the component is enabled, and tints the
 * image with one of two authored colours. OnEnable and OnDisable must stay a matched pair, so that
 * a disabled tab no longer reacts.
 */
#include "shop/ShopCategoryButton.h"

namespace UI::Shop {

SLURP_COMPONENT(ShopCategoryButton, "ShopCategoryButton");

void ShopCategoryButton::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "button", button);
    Engine::Field(v, "image", image);
    Engine::Field(v, "selectColor", selectColor);
    Engine::Field(v, "unselectColor", unselectColor);
}

void ShopCategoryButton::OnEnable() {
    if (button) button->onClick.AddListener(this, &ShopCategoryButton::OnClick);
}

void ShopCategoryButton::OnDisable() {
    if (button) button->onClick.RemoveListener(this, &ShopCategoryButton::OnClick);
}

void ShopCategoryButton::Select() {
    if (image) image->SetColor(selectColor);
}

void ShopCategoryButton::Unselect() {
    if (image) image->SetColor(unselectColor);
}

}  // namespace UI::Shop
