#pragma once
// Touch, mouse and key input of the current frame, read by the UI event system, the
// joysticks and the debug keys. The mouse acts as touch 0 when no finger is down. Sources:
// the window's SDL events (desktop, phones) or a scripted source (tests, the bot), which
// feed an InputSystem; the values below change only at the start of a frame.
#include <cstdint>
#include <string>

#include "engine/core/Math.h"

namespace Engine {

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position;       // screen pixels, origin bottom-left
    Vector2 deltaPosition;  // since the last frame
    TouchPhase phase = TouchPhase::Began;
};

// Key names as SDL names them, lower case: "r", "m", "up", "down", "left", "right", "w",
// "a", "s", "d", "escape", "space", "return".
class Input {
public:
    static int TouchCount();
    static Touch GetTouch(int index);                // 0 <= index < TouchCount(); else an Ended default
    static bool GetKeyDown(const std::string& key);  // went down this frame
    static bool GetKey(const std::string& key);      // held
    static bool GetKeyUp(const std::string& key);
    static bool GetMouseButton(int button);  // 0 primary, 1 secondary, 2 middle
    static bool GetMouseButtonDown(int button);
    static bool GetMouseButtonUp(int button);
    static Vector2 MousePosition();  // screen pixels, origin bottom-left
    // Mouse wheel notches turned since the last frame (y > 0: away from the user, x > 0: right).
    static Vector2 MouseScrollDelta();
    // A game controller's left stick, -1..1 (y up), 0 inside its dead zone or without one. Its
    // buttons arrive as the keys the game already answers: south "return", east "escape",
    // start "escape", the d-pad the arrows, the shoulders "gamepad left/right shoulder".
    static Vector2 GamepadStick();
};

}  // namespace Engine
