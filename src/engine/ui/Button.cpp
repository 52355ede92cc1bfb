/*
 * Uses up each pointer click, even while not interactable, and invokes onClick only if
 * interactable.
 */
#include "engine/ui/Button.h"

namespace Engine {

SLURP_COMPONENT(Button, "Button");

void Button::OnPointerClick(PointerEventData& e) {
    e.Use();
    Click();
}

void Button::Click() {
    if (IsInteractable()) onClick.Invoke();
}

}  // namespace Engine
