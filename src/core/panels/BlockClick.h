#pragma once
// Swallows pointer clicks, presses and releases on the area it covers (a pop-up body in front of
// a close-outside backdrop): each event is marked used and goes no further.
#include "core/Scripts.h"
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

namespace CoreTemplate::Scripts::UI::Panels {

class BlockClick : public Engine::Behaviour,
                   public Engine::IPointerClickHandler,
                   public Engine::IPointerDownHandler,
                   public Engine::IPointerUpHandler {
public:
    BlockClick() = default;
    void OnPointerClick(Engine::PointerEventData& e) override { e.Use(); }
    void OnPointerDown(Engine::PointerEventData& e) override { e.Use(); }
    void OnPointerUp(Engine::PointerEventData& e) override { e.Use(); }
};

}  // namespace CoreTemplate::Scripts::UI::Panels
