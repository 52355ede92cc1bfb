#pragma once
// Routes touches (and the mouse, which the input system reports as touch 0) to the UI: pointer
// down, up and click, potential drag, begin drag, drag and end drag. Each finger is its own
// pointer, so two buttons can be held at once and a joystick keeps its finger while another
// taps a button.
//
// Per finger: on press, the top-most raycast target under it is hit (canvas groups that block
// no raycasts, masks and inactive objects are skipped); pointer down goes to the hit and up its
// parents until used; the click target is the nearest object with a click handler and the drag
// target the nearest with a drag handler. Moving past the drag threshold begins a drag (and,
// if the drag target is not the pressed object, releases the press without a click). On
// release: pointer up as for down, then a click (routed from the click target upwards) when
// no drag began and the finger is still over the click target, then end drag.
#include <functional>
#include <map>

#include "engine/core/System.h"
#include "engine/input/Input.h"
#include "engine/ui/PointerEvents.h"

namespace Engine {

class GameObject;

class EventSystem : public System {
public:
    // After the input system has built the frame's touches.
    static constexpr int PriorityValue = -900;
    int Priority() const override { return PriorityValue; }

    static EventSystem* Current();

    void OnFrameBegin() override;

    // Handles one touch as if it came from the input system (tests, tools).
    void ProcessTouch(const Touch& touch);

    // Pixels a finger must travel before a drag begins; 0 or less: 10 pixels at 160 dpi,
    // scaled with the screen's dpi.
    float dragThreshold = 0.0f;
    float DragThresholdPixels() const;

    // The selected object (the input field being edited); a press elsewhere deselects it.
    GameObject* Selected() const { return _selected.Get(); }
    void SetSelected(GameObject* g);

    // Fingers currently pressing UI (any object hit), for gameplay that must ignore them.
    bool IsPointerOverUi(int pointerId) const;
    int ActivePointerCount() const { return static_cast<int>(_pointers.size()); }

    // Sends an event to `start`'s handlers of type H, then its parents', until one calls Use().
    // Returns the first object that had a handler (null when none did).
    template <class H>
    static GameObject* ExecuteHierarchy(GameObject* start, PointerEventData& e, void (H::*fn)(PointerEventData&));
    // Calls every enabled H handler on `g`'s components; false when it has none.
    template <class H>
    static bool Execute(GameObject* g, PointerEventData& e, void (H::*fn)(PointerEventData&));
    // The nearest object from `start` upwards with an enabled H handler.
    template <class H>
    static GameObject* FindHandler(GameObject* start);

private:
    struct Pointer {
        PointerEventData data;
        Ref<GameObject> click;  // the click target found at press
        bool overUi = false;
    };
    void Press(Pointer& p, const Touch& t);
    void Move(Pointer& p, const Touch& t);
    void Release(Pointer& p, const Touch& t, bool canceled);
    GameObject* HitAt(const Vector2& pos);
    static bool HandlerUsable(class Component* c);

    std::map<int, Pointer> _pointers;
    Ref<GameObject> _selected;
};

}  // namespace Engine

#include "engine/core/GameObject.h"

namespace Engine {

template <class H>
bool EventSystem::Execute(GameObject* g, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
    if (!g) return false;
    bool any = false;
    const auto& comps = g->Components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!HandlerUsable(c)) continue;
        if (auto* h = dynamic_cast<H*>(c)) {
            any = true;
            (h->*fn)(e);
        }
    }
    return any;
}

template <class H>
GameObject* EventSystem::ExecuteHierarchy(GameObject* start, PointerEventData& e, void (H::*fn)(PointerEventData&)) {
    GameObject* first = nullptr;
    e.Reset();
    Ref<GameObject> cur(start);
    while (cur) {
        Ref<Transform> parent(cur->transform()->Parent());
        if (Execute<H>(cur.Get(), e, fn) && !first) first = cur.Get();
        if (e.IsUsed()) break;
        cur = parent ? Ref<GameObject>(parent->gameObject()) : Ref<GameObject>();
    }
    return first;
}

template <class H>
GameObject* EventSystem::FindHandler(GameObject* start) {
    for (Transform* t = start ? start->transform() : nullptr; t; t = t->Parent()) {
        for (auto& c : t->gameObject()->Components())
            if (HandlerUsable(c.get()) && dynamic_cast<H*>(c.get())) return t->gameObject();
    }
    return nullptr;
}

}  // namespace Engine
