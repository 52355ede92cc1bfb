#pragma once
// Runs timed routines under string keys: starting a routine under a key first stops the one
// that ran under it. Routines run on the runner's own scene object.
#include <string>
#include <unordered_map>

#include "core/Scripts.h"
#include "core/services/Singleton.h"
#include "engine/core/Routine.h"

namespace CoreTemplate::Scripts::Core {

class CoroutineRunner : public Singleton<CoroutineRunner> {
public:
    void RunCoroutine(const std::string& id, Engine::Routine routine);
    // Stops and forgets the routine under `id`; nothing when there is none.
    void CancelCoroutine(const std::string& id);
    // Forgets every key. The routines are not stopped: they run on, out of reach of any key.
    void Reset();

    bool HasKey(const std::string& id) const { return _coroutines.count(id) != 0; }

private:
    // Handles stay after their routine ended by itself; stopping an ended routine is harmless.
    std::unordered_map<std::string, Engine::RoutineHandle> _coroutines;
};

}  // namespace CoreTemplate::Scripts::Core
