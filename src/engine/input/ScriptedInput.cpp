/*
 * Turns script calls into the same InputEvent records that InputSystem applies at the start of a
 * frame. Everything goes through Queue, and the combined gestures just queue their parts in order,
 * leaving InputSystem to spread them over frames.
 */
#include "engine/input/ScriptedInput.h"

#include "engine/input/InputSystem.h"

namespace Engine {

namespace {
using Kind = InputEvent::Kind;

// Scripted fingers live apart from device fingers, so a test never collides with SDL ids.
constexpr int64_t ScriptFingerBase = int64_t{1} << 40;

void Queue(Kind kind, int64_t id, const Vector2& position, const std::string& key = {}) {
    // The runtime is looked up on every call, so nothing here outlives it.
    if (InputSystem* s = InputSystem::Current()) s->Enqueue({kind, id, position, key});
}

// Finger 2 becomes device id 2^40 + 2; the game sees the small id that InputSystem assigns.
int64_t FingerDevice(int finger) { return ScriptFingerBase + finger; }
}  // namespace

void ScriptedInput::Press(int finger, const Vector2& p) { Queue(Kind::FingerDown, FingerDevice(finger), p); }
void ScriptedInput::Move(int finger, const Vector2& p) { Queue(Kind::FingerMove, FingerDevice(finger), p); }
void ScriptedInput::Release(int finger, const Vector2& p) { Queue(Kind::FingerUp, FingerDevice(finger), p); }
void ScriptedInput::Cancel(int finger) { Queue(Kind::FingerCancel, FingerDevice(finger), {}); }

void ScriptedInput::Tap(int finger, const Vector2& p) {
    Press(finger, p);
    Release(finger, p);
}

void ScriptedInput::KeyDown(const std::string& key) { Queue(Kind::KeyDown, 0, {}, key); }
void ScriptedInput::KeyUp(const std::string& key) { Queue(Kind::KeyUp, 0, {}, key); }

void ScriptedInput::KeyPress(const std::string& key) {
    KeyDown(key);
    KeyUp(key);
}

void ScriptedInput::MouseDown(int button, const Vector2& p) { Queue(Kind::MouseDown, button, p); }
void ScriptedInput::MouseUp(int button, const Vector2& p) { Queue(Kind::MouseUp, button, p); }
void ScriptedInput::MouseMove(const Vector2& p) { Queue(Kind::MouseMove, 0, p); }
// A wheel event carries the turn in its position field, so the pointer needs a move of its own.
void ScriptedInput::Scroll(const Vector2& p, const Vector2& notches) {
    Queue(Kind::MouseMove, 0, p);
    Queue(Kind::MouseWheel, 0, notches);
}

void ScriptedInput::Click(const Vector2& p) {
    MouseDown(0, p);
    MouseUp(0, p);
}

}  // namespace Engine
