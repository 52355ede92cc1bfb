#pragma once
// A category tab of the shop (today only skins): tinted by selection, raises Click when pressed.
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Signal.h"

namespace UI::Shop {

class ShopCategoryButton : public Engine::Behaviour {
public:
    Engine::Signal<> Click;

    // Authored.
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> image;
    Engine::Color selectColor = Engine::Color::White();
    Engine::Color unselectColor = Engine::Color::White();

    ShopCategoryButton() = default;
    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;

    void Select();
    void Unselect();

private:
    void OnClick() { Click.Invoke(); }
};

}  // namespace UI::Shop
