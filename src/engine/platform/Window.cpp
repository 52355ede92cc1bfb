#include "engine/platform/Window.h"

#include <SDL.h>

namespace Engine {

struct Window::Impl {
    SDL_Window* window = nullptr;
    SDL_GLContext context = nullptr;
    uint32_t id = 0;
    int swapInterval = -2;
    bool pads = false;  // the game controller subsystem was started for this window
};

namespace {

SDL_GLContext CreateContext(SDL_Window* w, bool es) {
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, es ? SDL_GL_CONTEXT_PROFILE_ES : SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, es ? 0 : 3);
    return SDL_GL_CreateContext(w);
}

}  // namespace

namespace {
SDL_Window* s_openWindow = nullptr;  // for a message box over it
}  // namespace

void Window::ShowFatalError(const std::string& text) {
    if (!s_openWindow) return;
    SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, "Slurp", text.c_str(), s_openWindow);
}

std::unique_ptr<Window> Window::Open(const WindowSettings& s, std::string& error) {
    // SIGINT and SIGTERM are the engine's (Shutdown): SDL must not turn them into its own quit.
    SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        error = std::string("cannot start video: ") + SDL_GetError();
        return nullptr;
    }
    // Game controllers are optional: without the subsystem the game plays by touch and keys.
    const bool pads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    if (!pads) SDL_ClearError();
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    uint32_t flags = SDL_WINDOW_OPENGL | (s.resizable ? SDL_WINDOW_RESIZABLE : 0) | (s.highDpi ? SDL_WINDOW_ALLOW_HIGHDPI : 0) |
                     (s.hidden ? SDL_WINDOW_HIDDEN : SDL_WINDOW_SHOWN);
    SDL_Window* w = SDL_CreateWindow(s.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, s.width, s.height, flags);
    if (!w) {
        error = std::string("cannot open a window: ") + SDL_GetError();
        if (pads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
        SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
        return nullptr;
    }
    SDL_GLContext ctx = s.gles ? nullptr : CreateContext(w, false);
    if (!ctx) ctx = CreateContext(w, true);
    if (!ctx) {
        error = std::string(s.gles ? "cannot create a GLES 3.0 context: " : "cannot create an OpenGL 3.3 or GLES 3.0 context: ") +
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
    SDL_GL_DeleteContext(_impl->context);
    SDL_DestroyWindow(_impl->window);
    if (_impl->pads) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
}

void Window::DrawableSize(int& width, int& height) const { SDL_GL_GetDrawableSize(_impl->window, &width, &height); }

float Window::PixelScale() const {
    int pw = 0, ph = 0, ww = 0, wh = 0;
    SDL_GL_GetDrawableSize(_impl->window, &pw, &ph);
    SDL_GetWindowSize(_impl->window, &ww, &wh);
    return ww > 0 ? static_cast<float>(pw) / static_cast<float>(ww) : 1.0f;
}

bool Window::Minimized() const { return (SDL_GetWindowFlags(_impl->window) & SDL_WINDOW_MINIMIZED) != 0; }

void Window::Swap() { SDL_GL_SwapWindow(_impl->window); }

bool Window::SetSwapInterval(int interval) {
    int want = interval > 0 ? 1 : 0;
    if (want == _impl->swapInterval) return true;
    _impl->swapInterval = want;
    return SDL_GL_SetSwapInterval(want) == 0;
}

bool Window::PushEvent(SimulatedEvent kind) {
    SDL_Event e{};
    switch (kind) {
        case SimulatedEvent::Quit: e.type = SDL_QUIT; break;
        case SimulatedEvent::Terminating: e.type = SDL_APP_TERMINATING; break;
        case SimulatedEvent::WillEnterBackground: e.type = SDL_APP_WILLENTERBACKGROUND; break;
        case SimulatedEvent::DidEnterForeground: e.type = SDL_APP_DIDENTERFOREGROUND; break;
        case SimulatedEvent::LowMemory: e.type = SDL_APP_LOWMEMORY; break;
        case SimulatedEvent::Close:
        case SimulatedEvent::FocusLost:
        case SimulatedEvent::FocusGained:
        case SimulatedEvent::Minimized:
        case SimulatedEvent::Restored:
        case SimulatedEvent::Hidden:
        case SimulatedEvent::Shown:
            e.type = SDL_WINDOWEVENT;
            e.window.windowID = _impl->id;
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
                default: break;
            }
        }
        if (forward) forward(&e);
    }
    return out;
}

}  // namespace Engine
