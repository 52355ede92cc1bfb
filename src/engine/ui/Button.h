#pragma once
// A push button: a click (press and release over it without dragging away) runs the
// `onClick` listeners while interactable.
#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;

    Signal<> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Clicks from code (the bot, keyboard shortcuts): same checks as a finger.
    void Click();
};

}  // namespace Engine
