#pragma once
// The engine of this process and the one way the process ends (see engine/core/Shutdown.h).
//
//     Engine::Runtime& rt = Session::Start(settings);   // signals, exit and fatal errors hooked
//     while (!Engine::Application::QuitRequested()) rt.Step(dt);
//     Session::End();                                   // flush, unload, dispose, tear down
//
// End() also runs when exit() is called while the engine is alive, and a fatal error (an
// uncaught exception) runs it before the process stops with FatalExitCode.
#include <string>

namespace Engine {
class Runtime;
struct RuntimeSettings;
}  // namespace Engine

namespace Slurp::App {

class Session {
public:
    // Exit code after a fatal error (an exception nobody caught), once the stores are flushed.
    static constexpr int FatalExitCode = 70;

    // Creates the engine of this process; one at a time.
    static Engine::Runtime& Start(const Engine::RuntimeSettings& settings);
    static Engine::Runtime* Current();
    // Writes what is pending in the save and preference stores (the engine stays).
    static void Flush();
    // Flushes the stores, unloads the scenes (their services are disposed), empties the service
    // registry, destroys the engine, then tears the process-wide registries down. Once only;
    // later calls do nothing.
    static void End();
    static bool Ended();
    // False once a write of the last flushes failed (a full or read-only disk): the exit then
    // says progress was not saved, and the exit code is SaveFailedExitCode.
    static bool SavedEverything();
    static constexpr int SaveFailedExitCode = 74;
    // The runners' last line for a run stopped by `signal` (0: none) and their exit code.
    static int Finish(int signal, int code);
};

}  // namespace Slurp::App
