#pragma once
// Components: behaviour attached to a scene object. The engine calls the callbacks below at
// fixed moments of the frame (see Runtime.h for the order). Override them as public members.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/ComponentType.h"
#include "engine/core/Fields.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"

namespace Engine {

class GameObject;
class Transform;
class Collider;

class Component : public Object {
public:
    Component() = default;
    ~Component() override = default;

    GameObject* gameObject() const { return _gameObject; }
    Transform* transform() const;
    const ComponentType& Type() const { return *_type; }
    const std::string& Name() const;  // the scene object's name
    void SetName(std::string name) override;

    // False for a disabled Behaviour; always true for other components.
    virtual bool IsEnabledSelf() const { return true; }
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // Authored fields (see Fields.h). Subclasses call their base first.
    virtual void VisitFields(FieldVisitor&) {}

    // --- engine callbacks -------------------------------------------------------------
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
    virtual void OnTriggerStay(Collider& other) { (void)other; }
    virtual void OnTriggerExit(Collider& other) { (void)other; }
    virtual void OnApplicationPause(bool paused) { (void)paused; }
    virtual void OnApplicationFocus(bool focused) { (void)focused; }

    // --- conveniences on the owning object --------------------------------------------
    template <class T>
    T* GetComponent() const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    bool CompareTag(const std::string& tag) const;

    // Components are never copied as C++ objects: Instantiate builds a fresh component of the
    // same type and copies its authored fields (VisitFields), so whatever a component works out at
    // run time (caches, handles, counters, flags) starts fresh in a copy, as it does in a new one.
    Component(const Component&) = delete;
    Component& operator=(const Component&) = delete;

private:
    friend class GameObject;
    friend class Runtime;
    template <class T>
    friend const ComponentType& TypeOf();

    GameObject* _gameObject = nullptr;
    const ComponentType* _type = nullptr;
    uint64_t _order = 0;               // creation serial, ties within one execution order
    int32_t _slots[3] = {-1, -1, -1};  // positions in the runtime's FixedUpdate/Update/LateUpdate lists
    bool _awoken = false;
    bool _enabledCalled = false;  // OnEnable ran and OnDisable has not yet
    bool _started = false;
    bool _startQueued = false;
    bool _destroyed = false;  // OnDestroy ran
};

// A component that can be switched off. Disabled behaviours get no per-frame callbacks;
// OnEnable/OnDisable follow the switch while the object is active.
class Behaviour : public Component {
public:
    Behaviour() = default;
    bool enabled() const { return _enabled; }
    void SetEnabled(bool value);
    bool IsEnabledSelf() const override { return _enabled; }

    // Routines (see Routine.h). Starting one on an inactive object logs an error and returns
    // an empty handle.
    RoutineHandle StartCoroutine(Routine routine);
    void StopCoroutine(const RoutineHandle& handle);
    void StopAllCoroutines();

    // Delayed calls by name: `fn` runs after `delaySeconds` of scaled time (then every
    // `repeatSeconds` when repeating), unless cancelled or this behaviour is destroyed.
    void Invoke(const std::string& name, float delaySeconds, std::function<void()> fn);
    void InvokeRepeating(const std::string& name, float delaySeconds, float repeatSeconds, std::function<void()> fn);
    void CancelInvoke(const std::string& name);
    void CancelInvoke();
    bool IsInvoking(const std::string& name) const;

private:
    friend class Runtime;
    template <class T>
    friend const ComponentType& TypeOf();
    bool _enabled = true;
};

// Detects whether T (or a class between it and Component) declares a callback: a member
// pointer naming an inherited Component callback has type `R (Component::*)(Args)`.
template <class Sig>
using ComponentMember = Sig Component::*;
#define SLURP_HOOK(bit, member, sig) \
    (std::is_same_v<decltype(&T::member), ComponentMember<sig>> ? 0u : static_cast<uint32_t>(bit))

namespace detail {
void LogPartedCopy(const ComponentType& type, const Component& original, const std::string& field);
}  // namespace detail

template <class T>
const ComponentType& TypeOf() {
    static_assert(std::is_base_of_v<Component, T>, "TypeOf<T>: T must be a component");
    static ComponentType type = [] {
        ComponentType t;
        t.name = typeid(T).name();
        t.cppType = &typeid(T);
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            t.create = []() -> std::unique_ptr<Component> { return std::make_unique<T>(); };
        }
        if constexpr (!std::is_abstract_v<T> && std::is_default_constructible_v<T>) {
            t.copyFields = [](const Component& from, Component& to, const RefRemap* remap, std::string* partedAt) {
                if constexpr (std::is_base_of_v<Behaviour, T>)
                    static_cast<Behaviour&>(to)._enabled = static_cast<const Behaviour&>(from)._enabled;
                return CopyFields(static_cast<const T&>(from), static_cast<T&>(to), remap, partedAt);
            };
            t.clone = [](const Component& c) -> std::unique_ptr<Component> {
                auto copy = std::make_unique<T>();
                if (std::string at; !TypeOf<T>().copyFields(c, *copy, nullptr, &at)) detail::LogPartedCopy(TypeOf<T>(), c, at);
                return copy;
            };
        }
        t.hooks = SLURP_HOOK(HookFixedUpdate, FixedUpdate, void()) | SLURP_HOOK(HookUpdate, Update, void()) |
                  SLURP_HOOK(HookLateUpdate, LateUpdate, void()) | SLURP_HOOK(HookTriggerEnter, OnTriggerEnter, void(Collider&)) |
                  SLURP_HOOK(HookTriggerStay, OnTriggerStay, void(Collider&)) |
                  SLURP_HOOK(HookTriggerExit, OnTriggerExit, void(Collider&)) |
                  SLURP_HOOK(HookApplicationPause, OnApplicationPause, void(bool)) |
                  SLURP_HOOK(HookApplicationFocus, OnApplicationFocus, void(bool));
        if constexpr (requires { T::ExecutionOrder; }) t.executionOrder = T::ExecutionOrder;
        return t;
    }();
    return type;
}
#undef SLURP_HOOK

}  // namespace Engine
