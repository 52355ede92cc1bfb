#include "app/SimulatedEvents.h"

#include <cstdlib>
#include <stdexcept>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Window.h"

namespace Slurp::App {

void PushSimulatedEvents(const AppOptions& options, int frame, Engine::Window* window) {
    for (const auto& e : options.simulate) {
        if (e.frame != frame) continue;
        Engine::Log::Info("Simulated event \"" + e.name + "\" at frame " + std::to_string(frame));
        // A platform that ends the process from inside a frame: static destruction with the
        // game's services still registered.
        if (e.name == "exit") std::exit(0);
        if (e.name == "fatal") throw std::runtime_error("simulated fatal error at frame " + std::to_string(frame));
        if (!window) {
            Engine::Application::Quit();
            continue;
        }
        Engine::SimulatedEvent kind = e.name == "close"       ? Engine::SimulatedEvent::Close
                                      : e.name == "terminate" ? Engine::SimulatedEvent::Terminating
                                                              : Engine::SimulatedEvent::Quit;
        if (!window->PushEvent(kind)) Engine::Log::Warning("Simulated event \"" + e.name + "\" could not be queued");
    }
}

}  // namespace Slurp::App
