/*
 * Moves ownership of coroutine frames and records what a suspended routine waits for. Awaiting a
 * Routine pushes the child on the entry's stack, while awaiting a wait stores its kind and due
 * point for the Runtime to test.
 */
#include "engine/core/Routine.h"

#include "engine/core/Runtime.h"
#include "engine/core/internal/RoutineEntry.h"

namespace Engine {

Routine& Routine::operator=(Routine&& o) noexcept {
    if (this != &o) {
        if (_h) _h.destroy();
        _h = o._h;
        o._h = nullptr;
    }
    return *this;
}

Routine::~Routine() {
    if (_h) _h.destroy();
}

bool Routine::await_suspend(Handle parent) {
    detail::RoutineEntry* e = parent.promise().entry;
    Handle child = Release();
    // The child shares its parent's entry, so a wait inside it holds up the whole stack.
    child.promise().entry = e;
    e->stack.push_back(child);
    e->wait = detail::WaitKind::None;  // the scheduler runs the child at once
    return true;
}

bool RoutineHandle::IsRunning() const {
    auto e = _entry.lock();
    return e && !e->stopped && !e->finished;
}

namespace detail {
bool WaitAwaiter::await_suspend(Routine::Handle h) {
    RoutineEntry* e = h.promise().entry;
    Runtime* rt = Runtime::Current();
    auto& t = rt->TimeData();
    e->wait = kind;
    e->predicate = std::move(predicate);
    // Stores the counter that ResumeRoutines later compares with: physics steps for fixed waits,
    // frames otherwise.
    e->frame = kind == WaitKind::FixedUpdate ? rt->_fixedStepsDone : t.frameCount;
    e->suspendedInEndOfFrame = rt->_inEndOfFrame;
    if (kind == WaitKind::Seconds) e->until = t.time + seconds;
    if (kind == WaitKind::Realtime) e->until = t.realtime + seconds;
    return true;
}
}  // namespace detail

}  // namespace Engine
