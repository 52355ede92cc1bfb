#pragma once
// A push button: a click (press and release over it without dragging away) runs the
// `onClick` listeners while interactable.
#include "engine/core/Transient.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Signal.h"

namespace Engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    Button() = default;

    TransientObject<Signal<>> onClick;

    void OnPointerClick(PointerEventData& e) override;
    // Clicks from code (the bot, keyboard shortcuts): same checks as a finger.
    void Click();
};

}  // namespace Engine
