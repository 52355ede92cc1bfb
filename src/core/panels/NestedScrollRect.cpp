/*
 * Decides at the start of each drag whether this view or its ancestors receive it. The choice is
 * kept in one flag, so the later drag and end events follow the same path as the begin event.
 */
#include "core/panels/NestedScrollRect.h"

#include <cmath>
#include <vector>

#include "engine/core/GameObject.h"

namespace CoreTemplate::Scripts::UI::Panels {

SLURP_COMPONENT(NestedScrollRect, "NestedScrollRect");

template <class H>
void NestedScrollRect::DoForParents(Engine::PointerEventData& e, void (H::*fn)(Engine::PointerEventData&)) {
    // Starts at the parent, so this view's own handler is not called again from here.
    for (Engine::Transform* t = transform()->Parent(); t; t = t->Parent()) {
        std::vector<H*> handlers;
        t->gameObject()->GetComponents(handlers);
        for (H* h : handlers) (h->*fn)(e);
    }
}

void NestedScrollRect::OnInitializePotentialDrag(Engine::PointerEventData& e) {
    // Ancestors and this view both prepare, since the direction is unknown until the drag begins.
    DoForParents(e, &Engine::IInitializePotentialDragHandler::OnInitializePotentialDrag);
    ScrollRect::OnInitializePotentialDrag(e);
}

void NestedScrollRect::OnBeginDrag(Engine::PointerEventData& e) {
    float dx = std::fabs(e.delta.x), dy = std::fabs(e.delta.y);
    // In a horizontal-only view, a delta of (3, -8) goes to the ancestors; (5, 5) stays here.
    if (!horizontal && dx > dy) _routeToParent = true;
    else if (!vertical && dx < dy) _routeToParent = true;
    else _routeToParent = false;
    if (_routeToParent) DoForParents(e, &Engine::IBeginDragHandler::OnBeginDrag);
    else ScrollRect::OnBeginDrag(e);
}

void NestedScrollRect::OnDrag(Engine::PointerEventData& e) {
    if (_routeToParent) DoForParents(e, &Engine::IDragHandler::OnDrag);
    else ScrollRect::OnDrag(e);
}

void NestedScrollRect::OnEndDrag(Engine::PointerEventData& e) {
    if (_routeToParent) DoForParents(e, &Engine::IEndDragHandler::OnEndDrag);
    else ScrollRect::OnEndDrag(e);
    _routeToParent = false;
}

}  // namespace CoreTemplate::Scripts::UI::Panels
