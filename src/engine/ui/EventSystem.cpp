/*
 * Turns each frame's touches into pointer events, keeping one Pointer per finger from press to
 * release. ProcessTouch routes by phase: Began creates the entry and calls Press, a moving or
 * resting finger calls Move, and an ending one calls Move, then Release, and loses its entry.
 * Press picks the targets that Move and Release work with. They are held as Ref because handlers
 * may destroy objects between events.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/UiSystem.h"

namespace Engine {

EventSystem* EventSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->GetSystem<EventSystem>() : nullptr;
}

bool EventSystem::HandlerUsable(Component* c) {
    // Besides dead and disabled components, this rejects those already asked to be destroyed and
    // those on inactive objects.
    return c && c->IsAlive() && !c->IsDestroyRequested() && c->IsEnabledSelf() && c->gameObject()->activeInHierarchy();
}

// The default at 320 dpi is 10 * 320 / 160 = 20 pixels.
float EventSystem::DragThresholdPixels() const { return dragThreshold > 0 ? dragThreshold : 10.0f * Screen::Dpi() / 160.0f; }

void EventSystem::OnFrameBegin() {
    int n = Input::TouchCount();
    for (int i = 0; i < n; ++i) ProcessTouch(Input::GetTouch(i));
}

GameObject* EventSystem::HitAt(const Vector2& pos) {
    UiSystem& ui = Runtime::Current()->GetSystem<UiSystem>();
    ui.UpdateCanvases();  // fresh: handlers of earlier events may have changed the UI
    Graphic* g = ui.Raycast(pos);
    return g ? g->gameObject() : nullptr;
}

void EventSystem::ProcessTouch(const Touch& t) {
    if (!Runtime::Current()) return;
    auto it = _pointers.find(t.fingerId);
    if (t.phase == TouchPhase::Began) {
        // Released as cancelled, the old press gets its pointer up and end drag but no click.
        if (it != _pointers.end()) Release(it->second, t, true);  // a lost end: close the old press
        Pointer& p = _pointers[t.fingerId];
        p = Pointer{};
        Press(p, t);
        return;
    }
    if (it == _pointers.end()) return;  // a finger that went down before the UI existed
    if (t.phase == TouchPhase::Moved || t.phase == TouchPhase::Stationary) {
        Move(it->second, t);
        return;
    }
    // The ending touch may carry a new position, so the last drag step goes out before the
    // release, and a drag can still begin here.
    Move(it->second, t);
    Release(it->second, t, t.phase == TouchPhase::Canceled);
    _pointers.erase(t.fingerId);
}

void EventSystem::SetSelected(GameObject* g) {
    GameObject* old = _selected.Get();
    if (old == g) return;
    // Stored before OnDeselect runs, so a handler reading Selected() gets the new object, and
    // selecting that object again returns at once.
    _selected = Ref<GameObject>(g);
    if (old)
        for (auto& c : old->Components())
            if (auto* d = dynamic_cast<IDeselectHandler*>(c.get()); d && HandlerUsable(c.get())) d->OnDeselect();
}

bool EventSystem::IsPointerOverUi(int pointerId) const {
    auto it = _pointers.find(pointerId);
    return it != _pointers.end() && it->second.overUi;
}

void EventSystem::Press(Pointer& p, const Touch& t) {
    PointerEventData& e = p.data;
    e.pointerId = t.fingerId;
    e.position = e.pressPosition = t.position;
    e.delta = {0, 0};
    e.eligibleForClick = true;
    e.dragging = false;
    e.useDragThreshold = true;
    GameObject* hit = HitAt(t.position);
    p.overUi = hit != nullptr;
    e.pointerCurrentRaycast = Ref<GameObject>(hit);
    // A press that hits nothing also clears the selection. This comes before pointer down, so a
    // handler there can select anew.
    if (GameObject* sel = _selected.Get(); sel && !(hit && hit->transform()->IsChildOf(sel->transform()))) SetSelected(nullptr);
    if (!hit) return;

    GameObject* pressed = ExecuteHierarchy<IPointerDownHandler>(hit, e, &IPointerDownHandler::OnPointerDown);
    // Looked up after pointer down has run, so it reflects whatever those handlers enabled,
    // disabled or removed.
    p.click = Ref<GameObject>(FindHandler<IPointerClickHandler>(hit));
    e.pointerPress = Ref<GameObject>(pressed ? pressed : p.click.Get());
    e.clickCount = 1;
    if (GameObject* drag = FindHandler<IDragHandler>(hit)) {
        e.pointerDrag = Ref<GameObject>(drag);
        // Execute does not reset the event as ExecuteHierarchy does, so a use by pointer down is
        // cleared here.
        e.Reset();
        Execute<IInitializePotentialDragHandler>(drag, e, &IInitializePotentialDragHandler::OnInitializePotentialDrag);
    }
}

void EventSystem::Move(Pointer& p, const Touch& t) {
    PointerEventData& e = p.data;
    e.delta = t.position - e.position;
    e.position = t.position;
    GameObject* drag = e.pointerDrag.Get();
    if (!drag) return;
    if (!e.dragging) {
        // With useDragThreshold off, even a finger that has not moved gets past this and begins
        // the drag.
        if (e.delta == Vector2(0) && e.useDragThreshold) return;
        // Measured from the press position rather than the last one, so small steps add up: with a
        // threshold of 10, moves of 4 and then 6 pixels the same way begin a drag.
        bool past = !e.useDragThreshold || glm::length(t.position - e.pressPosition) >= DragThresholdPixels();
        if (!past) return;
        e.dragging = true;
        e.Reset();
        Execute<IBeginDragHandler>(drag, e, &IBeginDragHandler::OnBeginDrag);
        if (e.pointerPress.Get() != drag) {  // a scroll took the finger: the press ends without a click
            if (GameObject* pressed = e.pointerPress.Get())
                ExecuteHierarchy<IPointerUpHandler>(pressed, e, &IPointerUpHandler::OnPointerUp);
            e.eligibleForClick = false;
            e.pointerPress = Ref<GameObject>();
        }
    }
    if (e.delta == Vector2(0)) return;
    e.Reset();
    // Fetched again because the begin drag or pointer up handlers above may have destroyed the
    // target.
    if (GameObject* d = e.pointerDrag.Get()) Execute<IDragHandler>(d, e, &IDragHandler::OnDrag);
}

void EventSystem::Release(Pointer& p, const Touch& t, bool canceled) {
    PointerEventData& e = p.data;
    e.position = t.position;
    // Sent for a cancelled touch too, so a widget that reacted to the press can undo it.
    if (GameObject* pressed = e.pointerPress.Get())
        ExecuteHierarchy<IPointerUpHandler>(pressed, e, &IPointerUpHandler::OnPointerUp);
    if (!canceled && e.eligibleForClick && p.click) {
        GameObject* over = HitAt(t.position);
        e.pointerCurrentRaycast = Ref<GameObject>(over);
        if (over && over->transform()->IsChildOf(p.click->transform()))
            ExecuteHierarchy<IPointerClickHandler>(p.click.Get(), e, &IPointerClickHandler::OnPointerClick);
    }
    if (e.dragging) {
        e.Reset();
        if (GameObject* d = e.pointerDrag.Get()) Execute<IEndDragHandler>(d, e, &IEndDragHandler::OnEndDrag);
    }
    // Cleared only after the handlers have run, so OnEndDrag still finds dragging true and its
    // targets in place.
    e.dragging = false;
    e.eligibleForClick = false;
    e.pointerPress = Ref<GameObject>();
    e.pointerDrag = Ref<GameObject>();
}

}  // namespace Engine
