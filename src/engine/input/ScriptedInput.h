#pragma once
// Scripted input for tests and the bot: fingers, mouse and keys driven from code. Each call
// queues one event on the live runtime's InputSystem; it takes effect at the start of the next
// frame, exactly like an event from the window. Positions are screen pixels, origin
// bottom-left. Without a runtime the calls do nothing.
#include <string>

#include "engine/core/Math.h"

namespace Engine {

class ScriptedInput {
public:
    // `finger` is the script's own number for a finger (any value, one per finger held at a
    // time); the game sees the lowest free touch id, as with real fingers.
    static void Press(int finger, const Vector2& position);
    static void Move(int finger, const Vector2& position);
    static void Release(int finger, const Vector2& position);
    // The system took the finger away (a call came in, the window lost focus).
    static void Cancel(int finger);
    // Press and release in one go: Began in the next frame, Ended in the one after.
    static void Tap(int finger, const Vector2& position);

    // Key names as Input reads them ("r", "m", "up", "space"...).
    static void KeyDown(const std::string& key);
    static void KeyUp(const std::string& key);
    // Down in the next frame, up in the one after.
    static void KeyPress(const std::string& key);

    // Button 0 primary, 1 secondary, 2 middle. Button 0 also drives touch 0 while no finger is down.
    static void MouseDown(int button, const Vector2& position);
    static void MouseUp(int button, const Vector2& position);
    static void MouseMove(const Vector2& position);
    static void Click(const Vector2& position);
    // The wheel turned by `notches` (y > 0: away from the user) with the mouse at `position`.
    static void Scroll(const Vector2& position, const Vector2& notches);
};

}  // namespace Engine
