/*
 * Turns the queued raw events into one frame's stable input state. OnFrameBegin first ages the old
 * state in BeginFrame, then offers the queue in order to Apply, which passes each event to the
 * finger, key or mouse handler. A handler returns false, changing nothing, when the event would
 * overwrite something this frame still has to report; that event stays queued for the next frame.
 * BuildTouches then derives the public touch list from the tracked fingers. ReleaseAll works
 * through the same queue, so its releases follow the same rules.
 */
#include "engine/input/InputSystem.h"

#include <algorithm>

#include "engine/core/Runtime.h"

namespace Engine {

namespace {
bool Contains(const std::vector<std::string>& list, const std::string& key) {
    return std::find(list.begin(), list.end(), key) != list.end();
}

void Erase(std::vector<std::string>& list, const std::string& key) {
    list.erase(std::remove(list.begin(), list.end(), key), list.end());
}

// The bound matches the three-element button arrays, so this check has to come before any indexing
// with a caller's button.
bool ValidButton(int button) { return button >= 0 && button < 3; }

// Events of one finger, one key or the mouse stay in order: once one of them waits for the
// next frame, the later ones wait too.
std::string Channel(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::KeyDown:
        // The prefix keeps channels apart: key "m" gives "km" while the mouse is "m", and key "1"
        // gives "k1" while finger 1 is "f1".
        case K::KeyUp: return "k" + e.key;
        case K::MouseDown:
        case K::MouseUp:
        case K::MouseMove:
        // All buttons, motion and the wheel share one channel, so a release that has to wait also
        // holds back later moves, which keeps the pointer from running ahead of the click.
        case K::MouseWheel: return "m";
        default: return "f" + std::to_string(e.fingerId);
    }
}
}  // namespace

InputSystem* InputSystem::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->GetSystem<InputSystem>() : nullptr;
}

void InputSystem::Enqueue(InputEvent event) { _queue.push_back(std::move(event)); }

void InputSystem::OnFrameBegin() {
    BeginFrame();
    std::vector<InputEvent> waiting;
    std::vector<std::string> blocked;
    // Example: down and up of finger 5 are both queued. The down applies as Began, the up is
    // refused and blocks "f5", and a further move of finger 5 waits behind it without being tried.
    // Next frame the finger is Stationary by then, so the up goes through as Ended.
    for (InputEvent& e : _queue) {
        std::string channel = Channel(e);
        if (Contains(blocked, channel) || !Apply(e)) {
            blocked.push_back(std::move(channel));
            waiting.push_back(std::move(e));
        }
    }
    _queue = std::move(waiting);
    BuildTouches();
}

// Forgets what was only true for the last frame: lifted fingers, down/up edges, movement.
void InputSystem::BeginFrame() {
    // Ended fingers go before the queue is applied, so a waiting touch-down of the same device
    // finds no old entry and starts afresh, and their small ids are free again.
    std::erase_if(_fingers, [](const Finger& f) { return f.phase == TouchPhase::Ended || f.phase == TouchPhase::Canceled; });
    for (Finger& f : _fingers) {
        f.lastFramePosition = f.position;
        f.phase = TouchPhase::Stationary;
    }
    // Only the edges are cleared; _held lasts until a release. ApplyKey reads these two lists as
    // "already happened this frame", so they must be empty before the queue is applied.
    _down.clear();
    _up.clear();
    std::fill(std::begin(_mouseDown), std::end(_mouseDown), false);
    std::fill(std::begin(_mouseUp), std::end(_mouseUp), false);
    _mouseScroll = Vector2(0.0f);
}

bool InputSystem::Apply(const InputEvent& e) {
    using K = InputEvent::Kind;
    switch (e.kind) {
        case K::KeyDown:
        case K::KeyUp: return ApplyKey(e);
        case K::MouseDown:
        case K::MouseUp:
        case K::MouseMove:
        case K::MouseWheel: return ApplyMouse(e);
        default: return ApplyFinger(e);
    }
}

bool InputSystem::ApplyFinger(const InputEvent& e) {
    using K = InputEvent::Kind;
    Finger* f = FindFinger(e.fingerId);
    const bool ending = f && (f->phase == TouchPhase::Ended || f->phase == TouchPhase::Canceled);
    if (ending) return false;  // a new touch of the same finger starts next frame
    if (e.kind == K::FingerDown && !f) {
        Finger n;
        n.deviceId = e.fingerId;
        // The mouse can share id 0 with a real finger because BuildTouches never hands out both in
        // one frame.
        n.fingerId = e.fingerId == MouseDevice ? 0 : FreeFingerId();
        // Equal positions make the first delta zero, unless a move later in the same frame shifts
        // the finger.
        n.position = n.lastFramePosition = e.position;
        n.phase = TouchPhase::Began;
        _fingers.push_back(n);
        return true;
    }
    if (!f) return true;  // a move or lift of a finger we never saw go down: nothing to report
    if (e.kind == K::FingerDown || e.kind == K::FingerMove) {
        // Began survives a move in the same frame, so the game still sees the touch start. A
        // second down for a known finger is treated as a move.
        if (f->position != e.position && f->phase != TouchPhase::Began) f->phase = TouchPhase::Moved;
        f->position = e.position;
        return true;
    }
    if (f->phase == TouchPhase::Began) return false;  // Ended follows its Began, next frame
    // A cancel's position is not used, as ScriptedInput::Cancel sends an empty one; the finger
    // stays where it was last seen.
    if (e.kind != K::FingerCancel) f->position = e.position;
    f->phase = e.kind == K::FingerCancel ? TouchPhase::Canceled : TouchPhase::Ended;
    return true;
}

bool InputSystem::ApplyKey(const InputEvent& e) {
    if (e.key.empty()) return true;
    if (e.kind == InputEvent::Kind::KeyDown) {
        if (Contains(_held, e.key)) return true;  // auto-repeat or a doubled event
        if (Contains(_up, e.key)) return false;   // released this frame: press again next frame
        _held.push_back(e.key);
        _down.push_back(e.key);
        return true;
    }
    if (!Contains(_held, e.key)) return true;
    if (Contains(_down, e.key)) return false;  // "up" in the frame after its "down"
    Erase(_held, e.key);
    _up.push_back(e.key);
    return true;
}

bool InputSystem::ApplyMouse(const InputEvent& e) {
    using K = InputEvent::Kind;
    if (e.kind == K::MouseWheel) {
        _mouseScroll += e.position;  // turns within one frame add up
        return true;
    }
    if (e.kind == K::MouseMove) {
        _mousePosition = e.position;
        // The result can be ignored: the release of button 0 ends this touch and clears the held
        // flag together, so a held button has no ending touch.
        if (_mouseHeld[0]) ApplyFinger({K::FingerMove, MouseDevice, e.position, {}});
        return true;
    }
    const int b = static_cast<int>(e.fingerId);
    if (!ValidButton(b)) return true;
    if (e.kind == K::MouseDown) {
        if (_mouseHeld[b]) return true;
        if (_mouseUp[b]) return false;
        // The touch is tried before the flags are set, so a refusal leaves the button untouched
        // and the whole event can be repeated next frame.
        if (b == 0 && !ApplyFinger({K::FingerDown, MouseDevice, e.position, {}})) return false;
        _mouseHeld[b] = _mouseDown[b] = true;
    } else {
        if (!_mouseHeld[b]) return true;
        if (_mouseDown[b]) return false;
        if (b == 0 && !ApplyFinger({K::FingerUp, MouseDevice, e.position, {}})) return false;
        _mouseHeld[b] = false;
        _mouseUp[b] = true;
    }
    _mousePosition = e.position;
    return true;
}

InputSystem::Finger* InputSystem::FindFinger(int64_t deviceId) {
    for (Finger& f : _fingers)
        if (f.deviceId == deviceId) return &f;
    return nullptr;
}

// With ids 0 and 2 taken this returns 1. A finger that ended this frame still occupies its id
// until the next BeginFrame.
int InputSystem::FreeFingerId() const {
    for (int id = 0;; ++id) {
        bool used = std::any_of(_fingers.begin(), _fingers.end(),
                                [id](const Finger& f) { return f.deviceId != MouseDevice && f.fingerId == id; });
        if (!used) return id;
    }
}

// Real fingers hide the mouse's touch: the mouse is touch 0 only while no finger is down.
void InputSystem::BuildTouches() {
    _touches.clear();
    const bool anyFinger =
        std::any_of(_fingers.begin(), _fingers.end(), [](const Finger& f) { return f.deviceId != MouseDevice; });
    for (const Finger& f : _fingers) {
        // True for the mouse's touch when real fingers exist, and a finger that ended this frame
        // still counts as one.
        if (anyFinger == (f.deviceId == MouseDevice)) continue;
        Touch t;
        t.fingerId = f.fingerId;
        t.position = f.position;
        t.deltaPosition = f.position - f.lastFramePosition;
        t.phase = f.phase;
        _touches.push_back(t);
    }
}

// Releases what will be held once the queue is applied, so that a press still waiting in
// the queue is released too, after itself.
void InputSystem::ReleaseAll() {
    using K = InputEvent::Kind;
    std::vector<std::pair<int64_t, Vector2>> fingers;
    // The mouse's touch is left out because the MouseUp queued below for button 0 ends it.
    for (const Finger& f : _fingers)
        if (f.deviceId != MouseDevice && f.phase != TouchPhase::Ended && f.phase != TouchPhase::Canceled)
            fingers.push_back({f.deviceId, f.position});
    std::vector<std::string> keys = _held;
    bool buttons[3] = {_mouseHeld[0], _mouseHeld[1], _mouseHeld[2]};
    Vector2 mouse = _mousePosition;
    // Plays the waiting events over copies of the current state without applying them: a key held
    // now whose KeyUp is queued drops out, and one with only a KeyDown queued is added.
    for (const InputEvent& e : _queue) {
        // Key and mouse events may match a finger by chance, since they use fingerId differently;
        // only the finger cases read the result.
        auto finger = std::find_if(fingers.begin(), fingers.end(), [&](const auto& f) { return f.first == e.fingerId; });
        switch (e.kind) {
            case K::FingerDown:
                if (finger == fingers.end()) fingers.push_back({e.fingerId, e.position});
                break;
            case K::FingerMove:
                if (finger != fingers.end()) finger->second = e.position;
                break;
            case K::FingerUp:
            case K::FingerCancel:
                if (finger != fingers.end()) fingers.erase(finger);
                break;
            case K::KeyDown:
                if (!Contains(keys, e.key)) keys.push_back(e.key);
                break;
            case K::KeyUp: Erase(keys, e.key); break;
            case K::MouseDown:
            case K::MouseUp:
                if (ValidButton(static_cast<int>(e.fingerId))) buttons[e.fingerId] = e.kind == K::MouseDown;
                mouse = e.position;
                break;
            case K::MouseMove: mouse = e.position; break;
            case K::MouseWheel: break;  // a turn holds nothing down
        }
    }
    for (const auto& [id, position] : fingers) Enqueue({K::FingerCancel, id, position, {}});
    for (int b = 0; b < 3; ++b)
        if (buttons[b]) Enqueue({K::MouseUp, b, mouse, {}});
    for (const std::string& key : keys) Enqueue({K::KeyUp, 0, {}, key});
}

bool InputSystem::KeyDown(const std::string& key) const { return Contains(_down, key); }
bool InputSystem::KeyHeld(const std::string& key) const { return Contains(_held, key); }
bool InputSystem::KeyUp(const std::string& key) const { return Contains(_up, key); }
// An out-of-range button reads as not pressed, here and in the two queries below.
bool InputSystem::MouseHeld(int button) const { return ValidButton(button) && _mouseHeld[button]; }
bool InputSystem::MouseDown(int button) const { return ValidButton(button) && _mouseDown[button]; }
bool InputSystem::MouseUp(int button) const { return ValidButton(button) && _mouseUp[button]; }

}  // namespace Engine
