#include "app/Session.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>

#include "core/events/EventBuses.h"
#include "core/saves/NewSaveManager.h"
#include "core/services/ServiceLocator.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Shutdown.h"
#include "engine/platform/Window.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveStore.h"
#include "levels/album/Album.h"

namespace Slurp::App {

namespace {
using Scripts::Core::ServiceLocator;
using Scripts::Core::Saves::NewSaveManager;

struct SessionState {
    std::unique_ptr<Engine::Runtime> runtime;
    bool hooksInstalled = false;
    bool ending = false;
    bool ended = false;
    bool savedEverything = true;  // the last flush put every pending write on the disk
};

SessionState& State() {
    static SessionState* state = new SessionState();  // outlives every static destructor
    return *state;
}

void AtExit() { Session::End(); }

[[noreturn]] void OnFatalError() {
    static bool inside = false;
    std::string what = "an unknown error";
    if (std::exception_ptr e = std::current_exception()) {
        try {
            std::rethrow_exception(e);
        } catch (const std::exception& ex) {
            what = ex.what();
        } catch (...) {}
    }
    std::fprintf(stderr, "slurp: fatal error: %s; saving and stopping\n", what.c_str());
    Engine::Window::ShowFatalError("Slurp has to stop: " + what + ".");
    if (!inside) {
        inside = true;
        try {
            Session::End();
        } catch (...) {
            std::fprintf(stderr, "slurp: the shutdown after the fatal error failed too\n");
        }
    }
    std::fflush(nullptr);
    std::_Exit(Session::FatalExitCode);
}

void InstallHooks() {
    SessionState& s = State();
    if (s.hooksInstalled) return;
    s.hooksInstalled = true;
    Engine::Shutdown::InstallSignalHandlers();
    std::atexit(&AtExit);
    std::set_terminate(&OnFatalError);
}
}  // namespace

Engine::Runtime& Session::Start(const Engine::RuntimeSettings& settings) {
    SessionState& s = State();
    InstallHooks();
    s.runtime = std::make_unique<Engine::Runtime>(settings);
    s.ended = false;
#ifndef __EMSCRIPTEN__
    // Saves never hold up a frame: a writer thread puts them on the disk, in order. (A page has
    // no threads without cross-origin isolation: it writes them at once, to memory.)
    Engine::SaveStore::SetBackgroundWrites(true);
#endif
    // A headless run steps fixed frames as fast as it can: what it shows waits for the disk
    // rather than depending on its speed, so a seed replays the same run.
    Engine::SaveStore::SetWaitForDisk(settings.headless);
    return *s.runtime;
}

Engine::Runtime* Session::Current() { return State().runtime.get(); }

void Session::Flush() {
    // The session's engine, or one a test made for itself.
    if (!State().runtime && !Engine::Runtime::Current()) return;
    if (ServiceLocator::IsRegistered<NewSaveManager>()) ServiceLocator::GetService<NewSaveManager>().FlushPending();
    Gameplay::Album::SavePending();  // what the album gained in the level being played
    const bool prefs = Engine::PreferenceStore::Save();
    const bool saves = Engine::SaveStore::Flush();
    State().savedEverything = prefs && saves;
}

bool Session::SavedEverything() { return State().savedEverything; }

int Session::Finish(int signal, int code) {
    End();
    const bool saved = SavedEverything();
    if (signal)
        std::fprintf(stderr, "slurp: stopped by signal %d; %s\n", signal,
                     saved ? "progress saved" : "progress could NOT be saved (see above)");
    else if (!saved) std::fprintf(stderr, "slurp: progress could NOT be saved (see above)\n");
    return saved || code != 0 ? code : SaveFailedExitCode;
}

void Session::End() {
    SessionState& s = State();
    if (s.ending || s.ended) return;
    s.ending = true;
    Flush();
    // Unloading the scenes runs every OnDestroy: the start-up component unregisters (and so
    // disposes) its services, components leave the event buses.
    s.runtime.reset();
    ServiceLocator::Reset();
    if (!Engine::SaveStore::Flush()) s.savedEverything = false;  // what the services wrote as they were disposed
    Engine::Shutdown::TeardownAll();
    s.ending = false;
    s.ended = true;
}

bool Session::Ended() { return State().ended; }

}  // namespace Slurp::App
