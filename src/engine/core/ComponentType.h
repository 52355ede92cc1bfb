#pragma once
// Run-time type information of component types: name, factory, copy, which engine callbacks
// the type overrides (so that only those are dispatched) and its execution order.
//
// A type is registered by name once, in its own .cpp file:
//     SLURP_COMPONENT(Gameplay::Player, "Player");
// Registration serves templates and pools (lookup by name). Types that are never named by
// content need no registration: AddComponent<T>() works for any component type.
//
// Execution order: a type may declare `static constexpr int ExecutionOrder = -100;`
// (lower runs first; default 0). It orders Awake/OnEnable within one activation and the
// FixedUpdate/Update/LateUpdate dispatch.
#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

namespace Engine {

class Component;
class Collider;
struct RefRemap;

enum HookBits : uint32_t {
    HookFixedUpdate = 1u << 0,
    HookUpdate = 1u << 1,
    HookLateUpdate = 1u << 2,
    HookTriggerEnter = 1u << 3,
    HookTriggerStay = 1u << 4,
    HookTriggerExit = 1u << 5,
    HookApplicationPause = 1u << 6,
    HookApplicationFocus = 1u << 7,
};

struct ComponentType {
    std::string name;  // registered name, or the C++ name if unregistered
    const std::type_info* cppType = nullptr;
    std::unique_ptr<Component> (*create)() = nullptr;                 // null for abstract types
    // Gives `to`, a fresh component of this type, the authored fields of `from` and its switch
    // (see CopyFields); null when not copyable (abstract, or no default constructor).
    bool (*copyFields)(const Component& from, Component& to, const RefRemap* remap, std::string* partedAt) = nullptr;
    // A fresh component with the original's authored fields; null when not copyable.
    std::unique_ptr<Component> (*clone)(const Component&) = nullptr;
    uint32_t hooks = 0;
    int executionOrder = 0;
    bool registered = false;
};

class ComponentRegistry {
public:
    // Returns null when no type was registered under `name`.
    static const ComponentType* Find(const std::string& name);
    static std::vector<const ComponentType*> All();
    // Used by SLURP_COMPONENT; registering two types under one name is a programming error
    // and aborts at start-up with a message naming both.
    static bool Register(ComponentType& type, const char* name);
};

template <class T>
const ComponentType& TypeOf();

}  // namespace Engine

#define SLURP_CAT_(a, b) a##b
#define SLURP_CAT(a, b) SLURP_CAT_(a, b)
#define SLURP_COMPONENT(T, NAME)                                  \
    static const bool SLURP_CAT(_slurpRegistered_, __COUNTER__) = \
        ::Engine::ComponentRegistry::Register(const_cast<::Engine::ComponentType&>(::Engine::TypeOf<T>()), NAME)
