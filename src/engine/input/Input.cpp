/*
 * Answers the game's static input queries by forwarding each to the InputSystem of the current
 * Runtime. Nothing is stored here: a query looks the system up afresh, and when there is none it
 * gives a neutral answer, such as false, zero or an ended touch, so callers need no check of their
 * own.
 */
#include "engine/input/Input.h"

#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"

namespace Engine {

namespace {
// Reading input never creates the system: with no event ever queued there is nothing to read.
const InputSystem* Sys() {
    // Null when no engine is running or it has no input system yet, so the callers test the
    // result.
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindSystem<InputSystem>() : nullptr;
}
}  // namespace

int Input::TouchCount() {
    const InputSystem* s = Sys();
    return s ? static_cast<int>(s->Touches().size()) : 0;
}

Touch Input::GetTouch(int index) {
    const InputSystem* s = Sys();
    if (!s || index < 0 || index >= static_cast<int>(s->Touches().size())) {
        Touch none;
        // A default Touch has phase Began, which a caller would take for a new press.
        none.phase = TouchPhase::Ended;
        return none;
    }
    return s->Touches()[static_cast<size_t>(index)];
}

bool Input::GetKeyDown(const std::string& key) {
    const InputSystem* s = Sys();
    return s && s->KeyDown(key);
}
bool Input::GetKey(const std::string& key) {
    const InputSystem* s = Sys();
    return s && s->KeyHeld(key);
}
bool Input::GetKeyUp(const std::string& key) {
    const InputSystem* s = Sys();
    return s && s->KeyUp(key);
}
bool Input::GetMouseButton(int button) {
    const InputSystem* s = Sys();
    return s && s->MouseHeld(button);
}
bool Input::GetMouseButtonDown(int button) {
    const InputSystem* s = Sys();
    return s && s->MouseDown(button);
}
bool Input::GetMouseButtonUp(int button) {
    const InputSystem* s = Sys();
    return s && s->MouseUp(button);
}

Vector2 Input::GamepadStick() {
    InputSystem* s = InputSystem::Current();
    return s ? s->GamepadStick() : Vector2(0.0f);
}

Vector2 Input::MouseScrollDelta() {
    const InputSystem* s = Sys();
    return s ? s->MouseScroll() : Vector2(0.0f);
}

Vector2 Input::MousePosition() {
    const InputSystem* s = Sys();
    return s ? s->MousePosition() : Vector2(0.0f);
}

}  // namespace Engine
