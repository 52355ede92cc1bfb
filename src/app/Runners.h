#pragma once
// The two ways the executable runs: in a window (players) or headless (tests, bot, benches).
#include "app/AppOptions.h"

namespace Engine {
class Runtime;
struct RuntimeSettings;
}  // namespace Engine

namespace Slurp::App {

// Work per frame of a scene build spread behind the loading screen, ms: with the unit that
// may run past it, well inside a phone's frame. Windowed play spreads its builds; headless
// and screenshot runs, which count fixed frames, build in one go (the game plays the same).
constexpr float SpreadLoadSliceMs = 1.5f;

// Engine settings from the options (data folder, seed, headless flag, assets folder).
Engine::RuntimeSettings SettingsFrom(const AppOptions& options, bool headless);

// What to run once the engine exists: a demo, or the game's boot (scene 0). Returns false
// with a message when the requested demo does not exist.
bool StartContent(const AppOptions& options);

// 0 when the data folder can be used; otherwise, with a line on stderr, the exit code: 2 for
// a folder that cannot be used, 3 when another copy of the game holds it.
int CheckDataFolder(const AppOptions& options);

int RunHeadless(const AppOptions& options);
// Opens the window; where none can be opened (no display) it says so in one line and returns 2.
int RunWindowed(const AppOptions& options);

}  // namespace Slurp::App
