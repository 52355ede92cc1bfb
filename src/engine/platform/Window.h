#pragma once
// The desktop window and its GL context (SDL2). One window per process; main thread only.
// With SDL_VIDEODRIVER=offscreen it works without any display server (tests, CI screenshots).
#include <memory>
#include <string>

#include "engine/core/Math.h"

namespace Engine {

struct WindowSettings {
    std::string title = "Slurp";
    int width = 540;  // window size in screen points (pixels on a normal-DPI display)
    int height = 960;
    bool resizable = true;
    bool hidden = false;  // no visible window: tests drawing offscreen
    bool highDpi = true;  // drawable in full device pixels on high-DPI displays
    bool gles = false;    // only an OpenGL ES 3.0 context, as a phone has (else GL 3.3 core first)
    bool fitToScreen = true;  // shrink (keeping the shape) to the usable area of the screen it opens on
    // SDL falls back to drawing offscreen where there is no display: refused unless asked for
    // (SDL_VIDEODRIVER=offscreen or dummy), so no invisible game runs.
    bool refuseInvisible = true;
};

// What one PumpEvents call saw.
struct WindowEvents {
    bool quit = false;  // the window was closed (or the process asked to quit)
    bool focusChanged = false;
    bool focused = true;  // valid when focusChanged
    bool minimizedChanged = false;
    bool minimized = false;    // valid when minimizedChanged
    bool resized = false;      // drawable size may have changed
    bool terminating = false;  // the platform ends the app (quit is set too)
    bool hiddenChanged = false;
    bool hidden = false;  // valid when hiddenChanged
    bool backgroundChanged = false;
    bool background = false;  // valid when backgroundChanged: the app goes to / comes from the background
    bool lowMemory = false;   // the system is short of memory
    bool exposed = false;     // the window's contents were lost (uncovered) and need drawing again
    bool input = false;       // a key, mouse, touch or game pad event arrived
    bool fullscreenToggle = false;  // F11 or Alt+Enter was pressed
};

// Events a test or the runner's --simulate option can push as if the system sent them.
enum class SimulatedEvent {
    Quit,                 // the user or the system asked the app to quit
    Close,                // the window's close button
    Terminating,          // the platform terminates the app (a phone)
    WillEnterBackground,  // the app goes to the background (a phone)
    DidEnterForeground,
    LowMemory,
    FocusLost,
    FocusGained,
    Minimized,
    Restored,
    Hidden,
    Shown,
    FullscreenKey,  // F11 pressed
};

// Where a window of `width` x `height` points goes on a screen whose usable area (task bars left
// out) is `usable` (x, y, w, h): shrunk, keeping its shape, to fit below a title bar of
// `titleBar` points, and centred. Returns x, y, w, h.
struct WindowPlacement {
    int x = 0, y = 0, width = 0, height = 0;
};
WindowPlacement FitWindow(int width, int height, int usableX, int usableY, int usableW, int usableH, int titleBar = 40);

class Window {
public:
    // Opens the window with a GL 3.3 core context (falling back to GLES 3.0; only GLES 3.0 with
    // `gles`) and makes it current.
    // Null with `error` set when there is no display or no suitable GL.
    static std::unique_ptr<Window> Open(const WindowSettings& settings, std::string& error);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // Size of the GL drawable in pixels.
    void DrawableSize(int& width, int& height) const;
    // Ratio of drawable pixels to window points (1 on normal displays).
    float PixelScale() const;
    bool Minimized() const;
    // Fullscreen on the desktop's resolution, or back to the window; false when refused.
    bool SetFullscreen(bool on);
    bool Fullscreen() const;
    // Dots per inch of the screen the window is on (diagonal); 0 when the system does not say.
    float DisplayDpi() const;
    // Game controller mappings from a gamecontrollerdb.txt (SDL's format); the number added,
    // or -1 with `error` set.
    static int AddControllerMappings(const std::string& file, std::string& error);
    // Shows the back buffer.
    void Swap();
    // 0: no vertical sync, n > 0: sync to the display. False when the driver refuses.
    bool SetSwapInterval(int interval);

    // In a web page: sizes the window to the canvas's CSS box and its drawable to that times
    // the device pixel ratio, at most `maxPixelRatio`. True when either changed. Elsewhere the
    // window's size is the user's, and this is false.
    bool FitCanvas(float maxPixelRatio);
    // In a web page: the screen edges the phone covers (notch, rounded corners, home bar), as
    // left, top, right, bottom in drawable pixels. False where the platform tells none.
    bool SafeAreaInsets(Vector4& insets) const;

    // Queues `kind` as the next event PumpEvents sees; false when SDL refused it.
    bool PushEvent(SimulatedEvent kind);
    // Handles window events and hands every event (as an SDL_Event*) to `forward`, if set.
    WindowEvents PumpEvents(void (*forward)(const void* sdlEvent));
    // Sleeps until an event is waiting (left for PumpEvents) or `milliseconds` have passed.
    void WaitForEvent(int milliseconds);

    // Tells the player of an error that ends the game, in a message box over the open window
    // (the player would otherwise only see the window close); nothing when no window is open.
    static void ShowFatalError(const std::string& text);

private:
    Window() = default;
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
