#pragma once
// Scheduler state of one started routine (engine internal).
#include <functional>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {
class Behaviour;
namespace detail {

struct RoutineEntry {
    Behaviour* owner = nullptr;
    LifeToken ownerLife;
    std::vector<Routine::Handle> stack;  // innermost awaited routine last
    WaitKind wait = WaitKind::None;
    double until = 0;
    std::function<bool()> predicate;
    uint64_t frame = 0;  // frame (or physics step for FixedUpdate) the wait began
    bool suspendedInEndOfFrame = false;
    bool running = false;
    bool stopped = false;
    bool finished = false;
    // The owner's other routines (Runtime::_routinesByOwner), while not finished: stopping the
    // routines of a destroyed object visits its own, never every routine running.
    RoutineEntry* prevOfOwner = nullptr;
    RoutineEntry* nextOfOwner = nullptr;
    bool listed = false;
};

}  // namespace detail
}  // namespace Engine
