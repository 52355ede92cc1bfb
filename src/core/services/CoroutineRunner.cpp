/*
 * Maps each string key to one engine routine handle, with replacement and cancelling sharing
 * CancelCoroutine.
 */
#include "core/services/CoroutineRunner.h"

namespace CoreTemplate::Scripts::Core {

SLURP_COMPONENT(CoroutineRunner, "CoroutineRunner");

void CoroutineRunner::RunCoroutine(const std::string& id, Engine::Routine routine) {
    // The old routine is stopped before the new one starts, so the two never overlap.
    CancelCoroutine(id);
    _coroutines[id] = StartCoroutine(std::move(routine));
}

void CoroutineRunner::CancelCoroutine(const std::string& id) {
    auto it = _coroutines.find(id);
    if (it == _coroutines.end()) return;
    StopCoroutine(it->second);
    _coroutines.erase(it);
}

void CoroutineRunner::Reset() { _coroutines.clear(); }

}  // namespace CoreTemplate::Scripts::Core
