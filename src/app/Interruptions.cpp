/*
 * Keeps the reasons the app is out of the player's hands as bits, and acts only when the set goes
 * from empty to non-empty or back. Overlapping causes therefore pause the engine once and resume
 * it once, when the last one clears.
 */
#include "app/Interruptions.h"

#include "app/Session.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/input/InputSystem.h"

namespace Slurp::App {

namespace {
const char* Name(Interruption cause) {
    switch (cause) {
        case Interruption::FocusLost: return "focus lost";
        case Interruption::Minimized: return "minimised";
        case Interruption::Hidden: return "hidden";
        case Interruption::Background: return "sent to the background";
    }
    return "interrupted";
}
}  // namespace

Interruptions& Interruptions::For(Engine::Runtime& rt) {
    static Interruptions instance;
    // A Runtime at another address starts with no causes. This also sets _rt, which the other
    // methods use unchecked.
    if (instance._rt != &rt) {
        instance = Interruptions();
        instance._rt = &rt;
    }
    return instance;
}

void Interruptions::Set(Interruption cause, bool on) {
    const unsigned bit = static_cast<unsigned>(cause);
    const bool was = Interrupted();
    _causes = on ? (_causes | bit) : (_causes & ~bit);
    // Focus lost, then minimised, gives 1 and then 3; focus regained leaves 2, still interrupted,
    // so nothing happens until restore makes it 0.
    if (was == Interrupted()) return;
    if (Interrupted()) {
        Engine::Log::Info(std::string("App ") + Name(cause) + ": paused, progress saved");
        _rt->SetFocused(false);
        _rt->SetPaused(true);
        if (auto* input = Engine::InputSystem::Current()) input->ReleaseAll();
        // Comes after the pause, so what the pause hooks leave pending is written too.
        Session::Flush();
    } else {
        Engine::Log::Info("App back in the player's hands");
        _rt->SetFocused(true);
        _rt->SetPaused(false);
    }
}

void Interruptions::LowMemory() {
    Engine::Log::Info("Low memory: paused, progress saved");
    // Skipped during an interruption: the engine is already paused, and the second call would
    // resume it while the player is still away.
    if (!Interrupted()) {
        // A warning, not a departure: the level pauses (its screen shows) and the engine goes on.
        _rt->SetPaused(true);
        _rt->SetPaused(false);
    }
    Session::Flush();
}

}  // namespace Slurp::App
