#pragma once
// The runner's --simulate option: system events pushed at given frames, so tests can end or
// interrupt a run the way a player's system would.
#include "app/AppOptions.h"

namespace Engine {
class Window;
}

namespace Slurp::App {

// Pushes the events of `options.simulate` that fall on `frame`. In a window they go through
// SDL's queue as if the system sent them; headless, quit, close and terminate ask the game to
// quit. "exit" calls exit() mid-frame; "fatal" throws an exception nobody catches.
void PushSimulatedEvents(const AppOptions& options, int frame, Engine::Window* window);

}  // namespace Slurp::App
