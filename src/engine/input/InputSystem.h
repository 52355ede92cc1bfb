#pragma once
// Builds each frame's input state (what Input reads) from raw events queued since the last
// frame. Sources: the window loop hands every SDL event to ProcessSdlEvent; tests and the bot
// use ScriptedInput. Both only queue; the queue is applied in OnFrameBegin, so the values
// Input returns stay fixed for a whole frame.
//
// Nothing is lost between frames: a finger that goes down and up before the next frame gives
// Began in one frame and Ended in the next; a key pressed and released in between is "down"
// in one frame and "up" in the next. Main thread only.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Math.h"
#include "engine/core/System.h"
#include "engine/input/Input.h"

namespace Engine {

// A raw input event in engine terms (screen pixels, origin bottom-left).
struct InputEvent {
    enum class Kind { FingerDown, FingerMove, FingerUp, FingerCancel, KeyDown, KeyUp, MouseDown, MouseUp, MouseMove, MouseWheel };
    Kind kind = Kind::MouseMove;
    int64_t fingerId = 0;  // device finger id (fingers), or button 0..2 (mouse buttons)
    Vector2 position;      // fingers and mouse; the wheel's turn in notches (x right, y away from the user)
    std::string key;       // lower-case key name, keys only
};

class InputSystem : public System {
public:
    // Runs before every other system in OnFrameBegin.
    static constexpr int PriorityValue = -1000;
    int Priority() const override { return PriorityValue; }

    // Queues one SDL event (an `SDL_Event*`, passed untyped so callers need no SDL header).
    // Finger, mouse button and motion, and key events count (key repeats and SDL's mouse
    // copies of fingers do not); losing the window's focus releases everything (ReleaseAll).
    // Other events are ignored. Safe with no runtime: the event is dropped then.
    static void ProcessSdlEvent(const void* sdlEvent);

    // Queues an event for the next frame.
    void Enqueue(InputEvent event);
    // The live runtime's input system (created on first use); null without a runtime.
    static InputSystem* Current();

    // Applies the queue: called by the runtime at the start of each frame.
    void OnFrameBegin() override;

    // --- frame state (what Input reads) ----------------------------------------------------
    const std::vector<Touch>& Touches() const { return _touches; }
    bool KeyDown(const std::string& key) const;
    bool KeyHeld(const std::string& key) const;
    bool KeyUp(const std::string& key) const;
    bool MouseHeld(int button) const;
    bool MouseDown(int button) const;
    bool MouseUp(int button) const;
    Vector2 MousePosition() const { return _mousePosition; }
    // Wheel notches turned since the last frame (y > 0: away from the user).
    Vector2 MouseScroll() const { return _mouseScroll; }
    // A game controller's left stick, -1..1 each way (y up), 0 without one.
    Vector2 GamepadStick() const { return _gamepadStick; }
    void SetGamepadStick(const Vector2& v) { _gamepadStick = v; }

    // Forgets every held finger, key and button (focus loss: the release may never arrive).
    // Held fingers are Canceled in the next frame; held keys and buttons report "up" then.
    // Presses still queued before the call are released too.
    void ReleaseAll();

private:
    // A finger (or the mouse's primary button, acting as touch 0) known to this frame.
    struct Finger {
        int64_t deviceId = 0;
        int fingerId = 0;  // the small id handed to the game: the lowest free number
        Vector2 position;
        Vector2 lastFramePosition;
        TouchPhase phase = TouchPhase::Began;
    };
    // Device id of the mouse's touch; real fingers never use it.
    static constexpr int64_t MouseDevice = INT64_MIN;

    void BeginFrame();
    // Applies one event; false when it has to wait for the next frame so that no phase or
    // key state of this frame is overwritten (a finger lifted in the frame it touched down).
    bool Apply(const InputEvent& e);
    bool ApplyFinger(const InputEvent& e);
    bool ApplyKey(const InputEvent& e);
    bool ApplyMouse(const InputEvent& e);
    Finger* FindFinger(int64_t deviceId);
    int FreeFingerId() const;
    void BuildTouches();

    std::vector<InputEvent> _queue;
    std::vector<Finger> _fingers;  // in order of touch-down
    std::vector<Touch> _touches;   // what Input hands out this frame

    std::vector<std::string> _held, _down, _up;
    bool _mouseHeld[3] = {false, false, false};
    bool _mouseDown[3] = {false, false, false};
    bool _mouseUp[3] = {false, false, false};
    Vector2 _mousePosition;
    Vector2 _mouseScroll{0.0f};
    Vector2 _gamepadStick;
};

}  // namespace Engine
