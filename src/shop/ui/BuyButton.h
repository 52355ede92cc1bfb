#pragma once
// A plain price button of the general UI: Setup(price) writes "Buy {price}" into its label.
// (The shop screen has its own, UI::Shop::BuyButton.)
#include "engine/core/Component.h"
#include "engine/ui/Label.h"

namespace UI {

class BuyButton : public Engine::Behaviour {
public:
    Engine::Ref<Engine::Label> buttonText;  // authored

    void VisitFields(Engine::FieldVisitor& v) override;
    void Setup(int price);
};

}  // namespace UI
