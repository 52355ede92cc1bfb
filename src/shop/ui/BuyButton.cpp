/*
 * Setup replaces the label's whole text, so 50 shows "Buy 50"; without a label it does nothing.
 */
#include "shop/ui/BuyButton.h"

#include <string>

namespace UI {

SLURP_COMPONENT(BuyButton, "UI.BuyButton");

void BuyButton::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "buttonText", buttonText);
}

void BuyButton::Setup(int price) {
    if (buttonText) buttonText->SetText("Buy " + std::to_string(price));
}

}  // namespace UI
