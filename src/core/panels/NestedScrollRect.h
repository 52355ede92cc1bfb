#pragma once
// A scroll view inside another: a drag that starts mostly along the direction this view does
// not scroll is handed to the enclosing views (a horizontal strip inside a vertical list), any
// other drag scrolls this view. An exactly diagonal start is never handed on.
#include "core/Scripts.h"
#include "engine/ui/ScrollRect.h"

namespace CoreTemplate::Scripts::UI::Panels {

class NestedScrollRect : public Engine::ScrollRect {
public:
    NestedScrollRect() = default;

    void OnInitializePotentialDrag(Engine::PointerEventData& e) override;
    void OnBeginDrag(Engine::PointerEventData& e) override;
    void OnDrag(Engine::PointerEventData& e) override;
    void OnEndDrag(Engine::PointerEventData& e) override;

    bool RoutingToParent() const { return _routeToParent; }

private:
    // Calls `fn` on every component of type H on each ancestor, nearest first, in component order.
    template <class H>
    void DoForParents(Engine::PointerEventData& e, void (H::*fn)(Engine::PointerEventData&));

    bool _routeToParent{};
};

}  // namespace CoreTemplate::Scripts::UI::Panels
