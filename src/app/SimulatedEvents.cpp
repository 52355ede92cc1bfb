#include "app/SimulatedEvents.h"

#include <cstdlib>
#include <stdexcept>
#include <utility>

#include "app/Interruptions.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"

namespace Slurp::App {

namespace {
Engine::SimulatedEvent KindOf(const std::string& name) {
    using K = Engine::SimulatedEvent;
    static const std::pair<const char*, K> names[] = {
        {"close", K::Close},
        {"terminate", K::Terminating},
        {"background", K::WillEnterBackground},
        {"foreground", K::DidEnterForeground},
        {"lowmemory", K::LowMemory},
        {"focuslost", K::FocusLost},
        {"focusgained", K::FocusGained},
        {"minimize", K::Minimized},
        {"restore", K::Restored},
        {"hide", K::Hidden},
        {"show", K::Shown},
        {"fullscreen", K::FullscreenKey},
    };
    for (const auto& [n, k] : names)
        if (name == n) return k;
    return K::Quit;
}

// What the windowed runner does with the same events from SDL; false for the ones that quit.
bool ApplyHeadless(Engine::Runtime& rt, Engine::SimulatedEvent kind) {
    using K = Engine::SimulatedEvent;
    Interruptions& in = Interruptions::For(rt);
    switch (kind) {
        case K::FocusLost:
        case K::FocusGained: in.Set(Interruption::FocusLost, kind == K::FocusLost); return true;
        case K::Minimized:
        case K::Restored: in.Set(Interruption::Minimized, kind == K::Minimized); return true;
        case K::Hidden:
        case K::Shown: in.Set(Interruption::Hidden, kind == K::Hidden); return true;
        case K::WillEnterBackground:
        case K::DidEnterForeground: in.Set(Interruption::Background, kind == K::WillEnterBackground); return true;
        case K::LowMemory: in.LowMemory(); return true;
        case K::FullscreenKey: return true;  // no window to change
        case K::Quit:
        case K::Close:
        case K::Terminating: return false;
    }
    return false;
}
}  // namespace

void PushSimulatedEvents(const AppOptions& options, int frame, Engine::Window* window) {
    // The whole list is scanned for every frame, so it need not be sorted. Events on the same
    // frame run in command-line order.
    for (const auto& e : options.simulate) {
        if (e.frame != frame) continue;
        Engine::Log::Info("Simulated event \"" + e.name + "\" at frame " + std::to_string(frame));
        // A platform that ends the process from inside a frame: static destruction with the
        // game's services still registered.
        if (e.name == "exit") std::exit(0);
        // RunHeadless does not catch this. If nothing further out does either, the terminate
        // handler from Session ends the session and stops with FatalExitCode.
        if (e.name == "fatal") throw std::runtime_error("simulated fatal error at frame " + std::to_string(frame));
        const Engine::SimulatedEvent kind = KindOf(e.name);
        if (!window) {
            // No window to queue them in: the interruptions go straight to their handler.
            if (Engine::Runtime* rt = Engine::Runtime::Current(); rt && ApplyHeadless(*rt, kind)) continue;
            // Only a request: in RunHeadless the step for this frame still follows, and the loop
            // checks for the quit before the next one.
            Engine::Application::Quit();
            continue;
        }
        if (!window->PushEvent(kind)) Engine::Log::Warning("Simulated event \"" + e.name + "\" could not be queued");
    }
}

}  // namespace Slurp::App
