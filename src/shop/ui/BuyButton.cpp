/*
 * Binds the authored label as a field and fills it with a localized price text.
 */
#include "engine/text/Strings.h"
#include "shop/ui/BuyButton.h"

#include <string>

namespace UI {

SLURP_COMPONENT(BuyButton, "UI.BuyButton");

void BuyButton::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "buttonText", buttonText);
}

void BuyButton::Setup(int price) {
    // Without a label, Setup does nothing.
    if (buttonText) buttonText->SetKey("shop.buy", {static_cast<long long>(price)});
}

}  // namespace UI
