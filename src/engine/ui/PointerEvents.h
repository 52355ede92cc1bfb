#pragma once
// Pointer events of the UI and the handler interfaces components implement to receive them.
//
// The event system hit-tests the top-most raycast target under a finger and sends each event
// to that object's handlers, then to its parents' handlers, until a handler calls Use(). Drag
// events go to the nearest object (from the hit upwards) that handles drags.
#include <cstdint>

#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {

class GameObject;

struct PointerEventData {
    int pointerId = 0;       // the touch's finger id
    Vector2 position{0.0f};  // screen pixels, origin bottom-left
    Vector2 delta{0.0f};     // since the last event of this pointer
    Vector2 pressPosition{0.0f};
    Ref<GameObject> pointerCurrentRaycast;  // what the finger is over (at press and release)
    Ref<GameObject> pointerPress;           // the object that received the press
    Ref<GameObject> pointerDrag;            // the object that receives the drag events
    bool dragging = false;
    bool eligibleForClick = false;  // still a click if released now (no drag began)
    bool useDragThreshold = true;   // a potential-drag handler may turn the threshold off
    int clickCount = 0;

    // Marks the event handled: it goes no further up the hierarchy.
    void Use() { _used = true; }
    bool IsUsed() const { return _used; }
    void Reset() { _used = false; }

private:
    bool _used = false;
};

class IPointerDownHandler {
public:
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
class IPointerUpHandler {
public:
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
class IPointerClickHandler {
public:
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
// Sent on press to the drag target, before any movement.
class IInitializePotentialDragHandler {
public:
    virtual ~IInitializePotentialDragHandler() = default;
    virtual void OnInitializePotentialDrag(PointerEventData& e) = 0;
};
class IBeginDragHandler {
public:
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
class IDragHandler {
public:
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
class IEndDragHandler {
public:
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};
// The selected object (an input field being edited) hears when a press lands elsewhere.
class IDeselectHandler {
public:
    virtual ~IDeselectHandler() = default;
    virtual void OnDeselect() = 0;
};

}  // namespace Engine
