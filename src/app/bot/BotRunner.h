#pragma once
// Headless autoplay: the bot plays `options.attempts` attempts with fixed 60 Hz frames, as
// fast as the machine allows, printing one JSON line per attempt on stdout.
#include "app/AppOptions.h"

namespace Engine {
class Runtime;
}

namespace Slurp::App {

// Returns 0 when every attempt was played; 1 (with a message on stderr) when the game stopped
// making progress first.
int PlayHeadless(Engine::Runtime& runtime, const AppOptions& options);

}  // namespace Slurp::App
