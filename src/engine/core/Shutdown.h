#pragma once
// The one way out of the process.
//
// Whatever ends the process (the window closed, quit from the game, SIGTERM or SIGINT, the
// platform's terminate event, the end of a headless run, a fatal error) comes through here:
//   1. a request is recorded (a signal handler does nothing else);
//   2. the runner's loop sees Requested() at the end of a frame and leaves;
//   3. the runner flushes the stores, unloads the scenes and disposes the services;
//   4. TeardownAll() tears the process-wide registries down in the reverse order of their
//      creation, before any static destructor runs.
// Registries live in Immortal storage and add their teardown step when they are created.
#include <functional>
#include <string>
#include <vector>

namespace Engine {

class Shutdown {
public:
    // SIGTERM and SIGINT record a request (async-signal-safe) instead of killing the process.
    static void InstallSignalHandlers();
    // Records a request to end the process; safe from a signal handler.
    static void Request(int signalNumber = 0);
    static bool Requested();
    // The signal that asked, 0 when none did.
    static int RequestSignal();
    // Forgets a request (tests that run several engines in one process).
    static void ClearRequest();

    // Adds a teardown step of a process-wide object; steps run in reverse order of addition.
    static void AddTeardown(std::string name, std::function<void()> step);
    // Runs every step once, newest first. Steps added while tearing down run at once.
    static void TeardownAll();
    static bool TornDown();
    // Names of the registered steps, oldest first (diagnostics and tests).
    static std::vector<std::string> TeardownNames();
};

}  // namespace Engine
