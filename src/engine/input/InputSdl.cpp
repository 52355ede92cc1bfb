// SDL events turned into engine input events (InputSystem::ProcessSdlEvent).
#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Screen.h"
#include "engine/input/InputSystem.h"

namespace Engine {

namespace {
using Kind = InputEvent::Kind;

// SDL mouse coordinates are window points, top-left origin; the screen is drawable pixels
// with a bottom-left origin. On a high-DPI window points and pixels differ.
Vector2 MouseToScreen(uint32_t windowId, int x, int y) {
    // The scale stays 1 when the window is unknown or reports no size, which also avoids dividing
    // by zero.
    float sx = 1.0f, sy = 1.0f;
    if (SDL_Window* w = SDL_GetWindowFromID(windowId)) {
        int ww = 0, wh = 0;
        SDL_GetWindowSize(w, &ww, &wh);
        if (ww > 0 && wh > 0) {
            sx = static_cast<float>(Screen::Width()) / static_cast<float>(ww);
            sy = static_cast<float>(Screen::Height()) / static_cast<float>(wh);
        }
    }
    // In a 540x960 point window on a 1080x1920 screen, the point (100, 100) scales to (200, 200)
    // and flips to (200, 1720).
    return {static_cast<float>(x) * sx, static_cast<float>(Screen::Height()) - static_cast<float>(y) * sy};
}

// Finger coordinates are normalised 0..1 over the window, top-left origin.
Vector2 FingerToScreen(float x, float y) {
    // On a 1080x1920 screen, (0.5, 0.25) becomes (540, 1440).
    return {x * static_cast<float>(Screen::Width()), (1.0f - y) * static_cast<float>(Screen::Height())};
}

// One id per finger of one touch device.
int64_t FingerDevice(SDL_TouchID touch, SDL_FingerID finger) {
    // Mixing in the device keeps finger 2 of device 1 (1000005) apart from finger 2 of device 2
    // (2000008). The arithmetic is unsigned, so large ids wrap instead of overflowing. Down, move
    // and up of one finger give the same id.
    return static_cast<int64_t>(static_cast<uint64_t>(touch) * 1000003u + static_cast<uint64_t>(finger));
}

// The engine numbers right 1 and middle 2, unlike SDL; -1 marks a button that QueueMouseButton
// drops.
int MouseButton(uint8_t sdlButton) {
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return 0;
        case SDL_BUTTON_RIGHT: return 1;
        case SDL_BUTTON_MIDDLE: return 2;
        default: return -1;
    }
}

std::string KeyName(SDL_Keycode code) {
    std::string name = SDL_GetKeyName(code);
    // The cast matters because tolower is undefined for negative values, which bytes of a
    // non-ASCII key name can be where char is signed.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

void QueueFinger(InputSystem& s, Kind kind, const SDL_TouchFingerEvent& f) {
#ifdef SDL_MOUSE_TOUCHID
    // The real mouse event is queued as well, so keeping this one would count a single click
    // twice.
    if (f.touchId == SDL_MOUSE_TOUCHID) return;  // a touch SDL made up from the mouse
#endif
    s.Enqueue({kind, FingerDevice(f.touchId, f.fingerId), FingerToScreen(f.x, f.y), {}});
}

void QueueMouseButton(InputSystem& s, Kind kind, const SDL_MouseButtonEvent& b) {
    if (b.which == SDL_TOUCH_MOUSEID) return;  // SDL's mouse copy of a finger: the finger counts
    int button = MouseButton(b.button);
    if (button >= 0) s.Enqueue({kind, button, MouseToScreen(b.windowID, b.x, b.y), {}});
}

void QueueKey(InputSystem& s, Kind kind, const SDL_KeyboardEvent& k) {
    // SDL repeats key-down while a key is held; passing those on would queue new presses without a
    // release between them.
    if (k.repeat) return;
    std::string name = KeyName(k.keysym.sym);
    // SDL gives an empty name for a key it cannot name, and no query could ask for that.
    if (!name.empty()) s.Enqueue({kind, 0, {}, std::move(name)});
}
// The controller buttons the game knows, as the keys that do the same.
const char* ButtonKey(uint8_t button) {
    // Buttons without a key give null, and the caller then queues nothing.
    switch (button) {
        case SDL_CONTROLLER_BUTTON_A: return "return";  // presses the focused main button
        case SDL_CONTROLLER_BUTTON_B: return "escape";
        case SDL_CONTROLLER_BUTTON_START: return "escape";                          // pause
        case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return "gamepad left shoulder";    // first booster
        case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return "gamepad right shoulder";  // second booster
        case SDL_CONTROLLER_BUTTON_DPAD_UP: return "up";
        case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return "down";
        case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return "left";
        case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return "right";
        default: return nullptr;
    }
}

// The left stick of the controller that moved it last; a round dead zone of 20%.
void ReadStick(InputSystem& s, SDL_JoystickID which) {
    // Null when the controller is not open, for instance when a late axis event follows its
    // removal.
    SDL_GameController* pad = SDL_GameControllerFromInstanceID(which);
    if (!pad) return;
    // SDL's y axis grows downward, so it is negated to make up positive.
    Vector2 v(SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTX) / 32767.0f,
              -SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_LEFTY) / 32767.0f);
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    constexpr float deadZone = 0.2f;
    // This branch also catches length 0, which the other one would divide by.
    if (length <= deadZone) v = Vector2(0.0f);
    else v = v * (std::min(1.0f, (length - deadZone) / (1.0f - deadZone)) / length);
    // The stick is set at once and not queued like the key and pointer events.
    s.SetGamepadStick(v);
}
}  // namespace

// `sdlEvent` must point to an SDL_Event, since it is cast unchecked. A null pointer, or no current
// input system, drops the event.
void InputSystem::ProcessSdlEvent(const void* sdlEvent) {
    InputSystem* s = sdlEvent ? Current() : nullptr;
    if (!s) return;
    const SDL_Event& e = *static_cast<const SDL_Event*>(sdlEvent);
    switch (e.type) {
        case SDL_FINGERDOWN: QueueFinger(*s, Kind::FingerDown, e.tfinger); break;
        case SDL_FINGERMOTION: QueueFinger(*s, Kind::FingerMove, e.tfinger); break;
        case SDL_FINGERUP: QueueFinger(*s, Kind::FingerUp, e.tfinger); break;
        case SDL_MOUSEBUTTONDOWN: QueueMouseButton(*s, Kind::MouseDown, e.button); break;
        case SDL_MOUSEBUTTONUP: QueueMouseButton(*s, Kind::MouseUp, e.button); break;
        case SDL_MOUSEMOTION:
            // Mouse motion SDL derives from a finger is skipped, as that finger already sends its
            // own move.
            if (e.motion.which != SDL_TOUCH_MOUSEID)
                s->Enqueue({Kind::MouseMove, 0, MouseToScreen(e.motion.windowID, e.motion.x, e.motion.y), {}});
            break;
        case SDL_MOUSEWHEEL:
            if (e.wheel.which != SDL_TOUCH_MOUSEID) {
                // With flipped scrolling SDL reports the opposite sign, so a y of -1 is turned
                // back into 1.
                const float flip = e.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
                s->Enqueue({Kind::MouseWheel, 0, Vector2(static_cast<float>(e.wheel.x), static_cast<float>(e.wheel.y)) * flip, {}});
            }
            break;
        case SDL_KEYDOWN: QueueKey(*s, Kind::KeyDown, e.key); break;
        case SDL_KEYUP: QueueKey(*s, Kind::KeyUp, e.key); break;
        case SDL_WINDOWEVENT:
            // Releases that happen while another window has the focus may not arrive here, so
            // everything held is let go now.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) s->ReleaseAll();
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // For this event `which` is a device index, while removal, button and axis events
            // carry an instance id. SDL sends a controller's input only once it has been opened.
            if (SDL_GameController* pad = SDL_GameControllerOpen(e.cdevice.which))
                Log::Info(std::string("Game controller connected: ") +
                          (SDL_GameControllerName(pad) ? SDL_GameControllerName(pad) : "?"));
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            if (SDL_GameController* pad = SDL_GameControllerFromInstanceID(e.cdevice.which)) {
                SDL_GameControllerClose(pad);
                Log::Info("Game controller disconnected");
            }
            // Whatever it held goes: no release will come from it.
            s->SetGamepadStick(Vector2(0.0f));
            s->ReleaseAll();
            break;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            // Buttons travel as ordinary key events, so game code reads them with the same key
            // queries as a keyboard.
            if (const char* key = ButtonKey(e.cbutton.button))
                s->Enqueue({e.type == SDL_CONTROLLERBUTTONDOWN ? Kind::KeyDown : Kind::KeyUp, 0, {}, key});
            break;
        case SDL_CONTROLLERAXISMOTION:
            // Either axis triggers a full read of both, so the dead zone works on the whole
            // vector; the right stick and the triggers are ignored.
            if (e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTX || e.caxis.axis == SDL_CONTROLLER_AXIS_LEFTY)
                ReadStick(*s, e.caxis.which);
            break;
        default: break;
    }
}

}  // namespace Engine
