/*
 * Opens the one SDL window with its GL context, reports its sizes in points and pixels, and turns
 * SDL's event queue into plain flags. Open starts the SDL subsystems, sets the GL attributes,
 * places the window through FitWindow and creates the context; the destructor undoes this in
 * reverse. Later calls go through the Impl that Open fills. Simulated events from PushEvent enter
 * the same queue that WaitForEvent watches and PumpEvents empties, so they take the same path as
 * real ones. In a web page the canvas, not SDL's window, decides the pixel size, so some methods
 * have a second form there.
 */
#include "engine/platform/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>

#ifdef __EMSCRIPTEN__
#include <emscripten.h>
#include <emscripten/html5.h>
#endif

namespace Engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    uint32_t id = 0;
    // -2 matches neither 0 nor 1, so the first SetSwapInterval reaches the driver whatever it asks
    // for.
    int swapInterval = -2;
    bool pads = false;  // the game controller subsystem was started for this window
};

namespace {

// SDL reads these attributes when it creates the context, so each attempt sets its own profile and
// version: ES 3.0 or core 3.3.
SDL_GLContext CreateContext(SDL_Window* w, bool es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    return SDL_GL_CreateContext(w);
}

#ifdef __EMSCRIPTEN__
constexpr const char* Canvas = "#canvas";

// The page's safe-area insets in CSS pixels (left, top, right, bottom), from its
// env(safe-area-inset-*) probe; zeros when the page has none.
EM_JS(void, PageSafeArea, (float* out), {
    var a = Module.safeAreaInsets ? Module.safeAreaInsets() : [0, 0, 0, 0];
    for (var i = 0; i < 4; ++i) HEAPF32[(out >> 2) + i] = +a[i] || 0;
});
#endif

}  // namespace

namespace {
// Set when Open succeeds and cleared by the destructor; ShowFatalError is static and has no other
// way to find the window.
SDL_Window* s_openWindow = nullptr;  // for a message box over it
}  // namespace

void Window::ShowFatalError(const std::string& text) {
    if (!s_openWindow) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Slurp", text.c_str(), s_openWindow);
}

// Scales both sides by the tighter ratio. For 540 x 960 on a usable 1280 x 760 at 0, 0 with a
// title bar of 40, the room is 720 high, the scale 720 / 960 = 0.75 and the result 405 x 720 at x
// 437, y 40.
WindowPlacement FitWindow(int width, int height, int usableX, int usableY, int usableW, int usableH, int titleBar) {
    width = std::max(1, width);
    height = std::max(1, height);
    titleBar = std::clamp(titleBar, 0, std::max(0, usableH - 1));
    const int roomH = std::max(1, usableH - titleBar);
    // The 1.0 keeps a window that already fits at its own size: nothing is enlarged.
    const double scale = std::min({1.0, static_cast<double>(usableW) / width, static_cast<double>(roomH) / height});
    WindowPlacement p;
    // The cast rounds down, so rounding cannot push the window past the room; a very thin shape
    // still gets 1 point.
    p.width = std::max(1, static_cast<int>(width * scale));
    p.height = std::max(1, static_cast<int>(height * scale));
    p.x = usableX + (usableW - p.width) / 2;
    p.y = usableY + titleBar + (roomH - p.height) / 2;
    return p;
}

// The order matters: hints before SDL starts video, GL attributes before the window, the window
// before the context. Every failure after video has started undoes what was started before it
// returns null.
std::unique_ptr<Window> Window::Open(const WindowSettings& s, std::string& error) {
    // SIGINT and SIGTERM are the engine's (Shutdown): SDL must not turn them into its own quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    auto unset = [](const char* name) {
        const char* v = std::getenv(name);
        return !v || !*v;
    };
    bool noServer = false;
#if defined(__linux__) && !defined(__ANDROID__)
    // Neither X nor Wayland named: the console (KMS) is the one display left to try, and the
    // Wayland client library is not asked (it would print its own complaint).
    noServer = s.refuseInvisible && unset("DISPLAY") && unset("WAYLAND_DISPLAY") && unset("SDL_VIDEODRIVER");
    if (noServer) SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
#endif
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = noServer ? std::string("no display (DISPLAY and WAYLAND_DISPLAY are unset)")
                         : std::string("cannot start video: ") + SDL_GetError();
        return nullptr;
    }
    if (s.refuseInvisible) {
        // SDL may have settled on an invisible driver by itself. That is refused here, while one
        // named in SDL_VIDEODRIVER passes.
        const char* driver = SDL_GetCurrentVideoDriver();
        const bool invisible = driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
        if (invisible && unset("SDL_VIDEODRIVER")) {
            error = "no display (DISPLAY and WAYLAND_DISPLAY name none that opens)";
            SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
            return nullptr;
        }
    }
    // Game controllers are optional: without the subsystem the game plays by touch and keys.
    const bool pads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Drops the message of this optional step, so that a later SDL_GetError does not report it.
    if (!pads) SDL_ClearError();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // The scene draws into the renderer's own buffers, the UI without depth: the window's
    // buffer needs no depth (at 1080x1920 that is 8 MB of driver memory saved).
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
#ifdef __EMSCRIPTEN__
    // The page's canvas: its size and pixel ratio are FitCanvas's, its context WebGL 2.
    const uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_SHOWN;
    const bool gles = true;
#else
    uint32_t flags = SDL_WINDOW_OPENGL | (s.resizable ? SDL_WINDOW_RESIZABLE : 0) | (s.highDpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0) |
                     (s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    const bool gles = s.gles;
#endif
    // Centred in the usable area of the first screen (the task bars left out), shrunk to fit it
    // with room for the title bar: a tall phone-shaped window on a laptop screen stays whole.
    int width = s.width, height = s.height;
    int x = SDL_WINDOWPOS_CENTERED, y = SDL_WINDOWPOS_CENTERED;
    SDL_Rect usable{};
    if (s.fitToScreen && !s.hidden && SDL_GetDisplayUsableBounds(0, &usable) == 0 && usable.w > 0 && usable.h > 0) {
        WindowPlacement p = FitWindow(width, height, usable.x, usable.y, usable.w, usable.h);
        x = p.x;
        y = p.y;
        width = p.width;
        height = p.height;
    }
    SDL_Window* w = SDL_CreateWindow(s.title.c_str(), x, y, width, height, flags);
    if (!w) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        if (pads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    // With gles the first attempt is skipped. Otherwise core 3.3 is tried, and ES 3.0 only after
    // it fails.
    SDL_GLContext ctx = gles ? nullptr : CreateContext(w, false);
    if (!ctx) ctx = CreateContext(w, true);
    if (!ctx) {
        error = std::string(gles ? "cannot create a GLES 3.0 context: " : "cannot create an OpenGL 3.3 or GLES 3.0 context: ") +
                SDL_GetError();
        SDL_DestroyWindow(w);
        if (pads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GL_MakeCurrent(w, ctx);
    std::unique_ptr<Window> win(new Window());
    win->_impl = std::make_unique<Impl>();
    win->_impl->window = w;
    win->_impl->context = ctx;
    win->_impl->id = SDL_GetWindowID(w);
    win->_impl->pads = pads;
    s_openWindow = w;
    return win;
}

Window::~Window() {
    if (!_impl) return;
    if (s_openWindow == _impl->window) s_openWindow = nullptr;
    // The context goes before its window, and both before the video subsystem that made them.
    SDL_GL_DeleteContext(_impl->context);
    SDL_DestroyWindow(_impl->window);
    if (_impl->pads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::DrawableSize(int& width, int& height) const {
#ifdef __EMSCRIPTEN__
    // The canvas's own size, which FitCanvas sets apart from SDL's window.
    if (emscripten_get_canvas_element_size(Canvas, &width, &height) == EMSCRIPTEN_RESULT_SUCCESS) return;
#endif
    SDL_GL_GetDrawableSize(_impl->window, &width, &height);
}

// Compares widths only: 1080 pixels over 540 points gives 2. A window of no width gives 1 instead
// of a division by zero.
float Window::PixelScale() const {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(_impl->window, &pw, &ph);
    SDL_GetWindowSize(_impl->window, &ww, &wh);
    return ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
}

#ifdef __EMSCRIPTEN__
// Compares the wanted sizes with the current ones and does nothing when they all match. A canvas
// box of 390 x 844 with a device ratio of 3 and a maxPixelRatio of 2 gives a 390 x 844 window and
// a 780 x 1688 drawable.
bool Window::FitCanvas(float maxPixelRatio) {
    double cssW = 0, cssH = 0;
    if (emscripten_get_element_css_size(Canvas, &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS || cssW < 1 || cssH < 1) return false;
    // The upper limit is at least 1, as std::clamp needs a range that is not reversed; a device
    // ratio below 1 still draws one pixel per CSS pixel.
    double ratio = std::clamp(emscripten_get_device_pixel_ratio(), 1.0, static_cast<double>(std::max(1.0f, maxPixelRatio)));
    const int ww = static_cast<int>(std::lround(cssW)), wh = static_cast<int>(std::lround(cssH));
    const int pw = std::max(1, static_cast<int>(std::lround(cssW * ratio)));
    const int ph = std::max(1, static_cast<int>(std::lround(cssH * ratio)));
    int curW = 0, curH = 0, canvasW = 0, canvasH = 0;
    SDL_GetWindowSize(_impl->window, &curW, &curH);
    emscripten_get_canvas_element_size(Canvas, &canvasW, &canvasH);
    if (curW == ww && curH == wh && canvasW == pw && canvasH == ph) return false;
    // SDL sizes the canvas to the window; its drawable is then set to the capped ratio. Mouse
    // points stay CSS pixels, fingers fractions of the canvas: both map onto the drawable.
    if (curW != ww || curH != wh) SDL_SetWindowSize(_impl->window, ww, wh);
    emscripten_set_canvas_element_size(Canvas, pw, ph);
    return true;
}

// Converts the page's CSS pixels to drawable pixels, each axis by its own ratio: 47 from the top
// of an 844 high box with a 1688 high drawable becomes 94. On failure insets is left as it was.
bool Window::SafeAreaInsets(Vector4& insets) const {
    float css[4] = {0, 0, 0, 0};
    PageSafeArea(css);
    double cssW = 0, cssH = 0;
    int pw = 0, ph = 0;
    if (emscripten_get_element_css_size(Canvas, &cssW, &cssH) != EMSCRIPTEN_RESULT_SUCCESS || cssW < 1 || cssH < 1) return false;
    DrawableSize(pw, ph);
    const float sx = static_cast<float>(pw / cssW), sy = static_cast<float>(ph / cssH);
    insets = {css[0] * sx, css[1] * sy, css[2] * sx, css[3] * sy};
    return true;
}
#else
bool Window::FitCanvas(float) { return false; }
bool Window::SafeAreaInsets(Vector4&) const { return false; }
#endif

bool Window::Minimized() const { return (SDL_GetWindowFlags(_impl->window) & SDL_WINDOW_MINIMIZED) != 0; }

bool Window::SetFullscreen(bool on) { return SDL_SetWindowFullscreen(_impl->window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) == 0; }

bool Window::Fullscreen() const { return (SDL_GetWindowFlags(_impl->window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0; }

// SDL's figure is multiplied by PixelScale to count drawable pixels: 96 at a scale of 2 gives 192.
float Window::DisplayDpi() const {
    float diagonal = 0;
    int display = SDL_GetWindowDisplayIndex(_impl->window);
    if (display < 0 || SDL_GetDisplayDPI(display, &diagonal, nullptr, nullptr) != 0) return 0;
    return diagonal > 0 ? diagonal * PixelScale() : 0;
}

int Window::AddControllerMappings(const std::string& file, std::string& error) {
    int added = SDL_GameControllerAddMappingsFromFile(file.c_str());
    if (added < 0) error = SDL_GetError();
    return added;
}

void Window::Swap() { SDL_GL_SwapWindow(_impl->window); }

bool Window::SetSwapInterval(int interval) {
    // Any positive interval means 1: asking for 2 is the same request.
    int want = interval > 0 ? 1 : 0;
    if (want == _impl->swapInterval) return true;
    _impl->swapInterval = want;
    return SDL_GL_SetSwapInterval(want) == 0;
}

bool Window::PushEvent(SimulatedEvent kind) {
    // Zeroed, so key.repeat is 0: PumpEvents takes F11 for a toggle only when it is not a repeat.
    SDL_Event e{};
    switch (kind) {
        case SimulatedEvent::Quit: e.type = SDL_QUIT; break;
        case SimulatedEvent::Terminating: e.type = SDL_APP_TERMINATING; break;
        case SimulatedEvent::WillEnterBackground: e.type = SDL_APP_WILLENTERBACKGROUND; break;
        case SimulatedEvent::DidEnterForeground: e.type = SDL_APP_DIDENTERFOREGROUND; break;
        case SimulatedEvent::LowMemory: e.type = SDL_APP_LOWMEMORY; break;
        case SimulatedEvent::FullscreenKey:
            e.type = SDL_KEYDOWN;
            e.key.windowID = _impl->id;
            e.key.state = SDL_PRESSED;
            e.key.keysym.scancode = SDL_SCANCODE_F11;
            e.key.keysym.sym = SDLK_F11;
            break;
        case SimulatedEvent::Close:
        case SimulatedEvent::FocusLost:
        case SimulatedEvent::FocusGained:
        case SimulatedEvent::Minimized:
        case SimulatedEvent::Restored:
        case SimulatedEvent::Hidden:
        case SimulatedEvent::Shown:
            e.type = SDL_WINDOWEVENT;
            // The id has to be set: PumpEvents takes no flags from window events that carry
            // another one.
            e.window.windowID = _impl->id;
            // Restored has no test of its own and is what remains at the end of the chain; a new
            // window kind needs its own arm, or it becomes a restore.
            e.window.event = kind == SimulatedEvent::Close         ? SDL_WINDOWEVENT_CLOSE
                             : kind == SimulatedEvent::FocusLost   ? SDL_WINDOWEVENT_FOCUS_LOST
                             : kind == SimulatedEvent::FocusGained ? SDL_WINDOWEVENT_FOCUS_GAINED
                             : kind == SimulatedEvent::Minimized   ? SDL_WINDOWEVENT_MINIMIZED
                             : kind == SimulatedEvent::Hidden      ? SDL_WINDOWEVENT_HIDDEN
                             : kind == SimulatedEvent::Shown       ? SDL_WINDOWEVENT_SHOWN
                                                                   : SDL_WINDOWEVENT_RESTORED;
            break;
    }
    return SDL_PushEvent(&e) >= 0;
}

// Returns once the queue holds an event, else naps until the time is up: 25 milliseconds with no
// event are slept as about 10, 10 and 5. A negative time counts as 0, so the queue is still looked
// at once.
void Window::WaitForEvent(int milliseconds) {
    // In slices rather than SDL_WaitEventTimeout: without a driver that can block on events
    // (offscreen, some phones) SDL would poll every millisecond.
    const uint32_t end = SDL_GetTicks() + static_cast<uint32_t>(std::max(0, milliseconds));
    for (;;) {
        SDL_PumpEvents();
        // With no buffer and SDL_PEEKEVENT this counts the events and removes none.
        if (SDL_PeepEvents(nullptr, 0, SDL_PEEKEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0) return;
        const uint32_t now = SDL_GetTicks();
        // Compares by signed difference, so it still works when the 32-bit tick count wraps; it
        // also keeps end - now above 0 for the nap below.
        if (SDL_TICKS_PASSED(now, end)) return;
        SDL_Delay(std::min<uint32_t>(10, end - now));
    }
}

// Empties the queue in one call and merges it into flags. For a state the last event wins: focus
// lost and then gained reports focusChanged with focused true, and the loss in between is not
// seen.
WindowEvents Window::PumpEvents(void (*forward)(const void* sdlEvent)) {
    WindowEvents out;
    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) out.quit = true;
        // A phone's system ends the app: nothing will be drawn again, so quit (and save) now.
        if (e.type == SDL_APP_TERMINATING) out.quit = out.terminating = true;
        if (e.type == SDL_APP_WILLENTERBACKGROUND || e.type == SDL_APP_DIDENTERFOREGROUND) {
            out.backgroundChanged = true;
            out.background = e.type == SDL_APP_WILLENTERBACKGROUND;
        }
        if (e.type == SDL_APP_LOWMEMORY) out.lowMemory = true;
        // Only notes that input arrived; what it was goes out through forward.
        switch (e.type) {
            case SDL_KEYDOWN:
            case SDL_KEYUP:
            case SDL_TEXTINPUT:
            case SDL_MOUSEMOTION:
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP:
            case SDL_MOUSEWHEEL:
            case SDL_FINGERDOWN:
            case SDL_FINGERUP:
            case SDL_FINGERMOTION:
            case SDL_CONTROLLERAXISMOTION:
            case SDL_CONTROLLERBUTTONDOWN:
            case SDL_CONTROLLERBUTTONUP: out.input = true; break;
            default: break;
        }
        // The desktop's fullscreen keys: F11, and Alt+Enter.
        if (e.type == SDL_KEYDOWN && !e.key.repeat &&
            (e.key.keysym.sym == SDLK_F11 ||
             ((e.key.keysym.sym == SDLK_RETURN || e.key.keysym.sym == SDLK_KP_ENTER) && (e.key.keysym.mod & KMOD_ALT) != 0)))
            out.fullscreenToggle = true;
        // Another window's events set none of the flags below but are still forwarded.
        if (e.type == SDL_WINDOWEVENT && e.window.windowID == _impl->id) {
            switch (e.window.event) {
                case SDL_WINDOWEVENT_CLOSE: out.quit = true; break;
                case SDL_WINDOWEVENT_FOCUS_GAINED:
                    out.focusChanged = true;
                    out.focused = true;
                    break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                    out.focusChanged = true;
                    out.focused = false;
                    break;
                case SDL_WINDOWEVENT_MINIMIZED:
                    out.minimizedChanged = true;
                    out.minimized = true;
                    break;
                case SDL_WINDOWEVENT_RESTORED:
                    out.minimizedChanged = true;
                    out.minimized = false;
                    // The drawable may have changed while the window was minimized, so a restore
                    // counts as a resize too.
                    out.resized = true;
                    break;
                case SDL_WINDOWEVENT_HIDDEN:
                    out.hiddenChanged = true;
                    out.hidden = true;
                    break;
                case SDL_WINDOWEVENT_SHOWN:
                    out.hiddenChanged = true;
                    out.hidden = false;
                    break;
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: out.resized = true; break;
                case SDL_WINDOWEVENT_EXPOSED: out.exposed = true; break;
                default: break;
            }
        }
        // e is reused for the next event, so forward has to copy what it wants to keep.
        if (forward) forward(&e);
    }
    return out;
}

}  // namespace Engine
