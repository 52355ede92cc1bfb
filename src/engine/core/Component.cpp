/*
 * Ties components to their scene object and to the running engine, and keeps the table of
 * component types by name. Name, tag and activity queries go to the owning object and give an
 * empty or false answer while there is none. Behaviour keeps just its own switch; routines and
 * delayed calls are handed to Runtime::Current(), and without a runtime these calls do nothing and
 * return an empty handle or false.
 */
#include "engine/core/Component.h"

#include <map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

Transform* Component::transform() const { return _gameObject ? _gameObject->transform() : nullptr; }

const std::string& Component::Name() const {
    // Static because a reference is returned: with no owner it must still refer to a live string
    // after the call.
    static const std::string empty;
    return _gameObject ? _gameObject->Name() : empty;
}

void Component::SetName(std::string name) {
    if (_gameObject) _gameObject->SetName(std::move(name));
}

bool Component::IsActiveAndEnabled() const {
    return _gameObject && _gameObject->activeInHierarchy() && IsEnabledSelf() && IsAlive();
}

namespace detail {
void LogPartedCopy(const ComponentType& type, const Component& original, const std::string& field) {
    Log::Error("Copy of " + type.name + " on '" + original.Name() + "': its field list parts from the original's at '" + field +
               "'; the fields from there on keep their defaults");
}
}  // namespace detail

bool Component::CompareTag(const std::string& tag) const { return _gameObject && _gameObject->CompareTag(tag); }

void Behaviour::SetEnabled(bool value) {
    if (_enabled == value) return;
    // Stored before the runtime is told, so IsEnabledSelf() already gives the new value during
    // that call. Without an owner or a runtime just the flag changes.
    _enabled = value;
    if (auto* rt = Runtime::Current(); rt && gameObject()) rt->OnBehaviourEnabledChanged(this, value);
}

RoutineHandle Behaviour::StartCoroutine(Routine routine) {
    auto* rt = Runtime::Current();
    if (!rt) return {};
    return rt->StartRoutine(this, std::move(routine));
}

void Behaviour::StopCoroutine(const RoutineHandle& handle) {
    if (auto* rt = Runtime::Current()) rt->StopRoutine(handle);
}

void Behaviour::StopAllCoroutines() {
    if (auto* rt = Runtime::Current()) rt->StopRoutinesOf(this);
}

void Behaviour::Invoke(const std::string& name, float delaySeconds, std::function<void()> fn) {
    // A repeat time of -1 stands for a single call; InvokeRepeating sends its period through the
    // same entry point.
    if (auto* rt = Runtime::Current()) rt->Invoke(this, name, delaySeconds, -1.0f, std::move(fn));
}

void Behaviour::InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds, std::function<void()> fn) {
    if (auto* rt = Runtime::Current()) rt->Invoke(this, name, delaySeconds, repeatSeconds, std::move(fn));
}

void Behaviour::CancelInvoke(const std::string& name) {
    if (auto* rt = Runtime::Current()) rt->CancelInvoke(this, &name);
}

void Behaviour::CancelInvoke() {
    if (auto* rt = Runtime::Current()) rt->CancelInvoke(this, nullptr);
}

bool Behaviour::IsInvoking(const std::string& name) const {
    auto* rt = Runtime::Current();
    return rt && rt->IsInvoking(this, name);
}

// ---- registry ----------------------------------------------------------------------------

static std::map<std::string, ComponentType*>& Registry() {
    // Built on first use, since SLURP_COMPONENT registers from static initialisers in other .cpp
    // files and C++ fixes no order between those.
    static std::map<std::string, ComponentType*> registry;
    return registry;
}

const ComponentType* ComponentRegistry::Find(const std::string& name) {
    auto& r = Registry();
    auto it = r.find(name);
    return it == r.end() ? nullptr : it->second;
}

std::vector<const ComponentType*> ComponentRegistry::All() {
    std::vector<const ComponentType*> out;
    for (auto& [name, type] : Registry()) out.push_back(type);
    return out;
}

bool ComponentRegistry::Register(ComponentType& type, const char* name) {
    auto& r = Registry();
    auto [it, inserted] = r.emplace(name, &type);
    // emplace leaves an existing entry alone, so `it` then points at the earlier type. Registering
    // the same type again under the same name passes.
    if (!inserted && it->second != &type) {
        std::fprintf(stderr, "fatal: two component types registered as \"%s\" (%s and %s)\n", name, it->second->cppType->name(),
                     type.cppType->name());
        std::abort();
    }
    type.name = name;
    type.registered = true;
    return true;
}

}  // namespace Engine
