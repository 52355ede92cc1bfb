#pragma once
// An event listener: an owner with one of its member functions, or a function without owner.
// Two listeners made separately from the same owner and member function are equal, so a
// component unsubscribes with a listener made anew: Listener<>(this, &Player::OnLevelStarted).
// A listener whose owner is an engine object (component, scene object) knows when that owner
// has been destroyed, and the buses skip it at delivery.
#include <array>
#include <cstring>
#include <type_traits>
#include <typeinfo>

#include "core/Scripts.h"
#include "engine/core/Object.h"

namespace CoreTemplate::Scripts::Events {

template <class... Args>
class Listener {
public:
    // A function without owner (identified by the function alone).
    template <class... Params>
    requires(sizeof...(Params) == sizeof...(Args)) Listener(void (*fn)(Params...))
        : _owner(nullptr), _invoke(&InvokeFree<Params...>), _memberType(&typeid(fn)) {
        std::memcpy(_fn.data(), &fn, sizeof(fn));
    }

    // An owner with a member function, possibly declared in a base class of the owner.
    // The member may take its arguments by value or by const reference.
    template <class Owner, class Base, class... Params>
    requires std::is_base_of_v<Base, Owner> &&(sizeof...(Params) == sizeof...(Args))
        Listener(Owner* owner, void (Base::*member)(Params...))
        : Listener(static_cast<Base*>(owner), member, 0) {
        if constexpr (std::is_base_of_v<Engine::Object, Owner>) _life.SetObject(owner);
    }

    bool operator==(const Listener& o) const { return _owner == o._owner && *_memberType == *o._memberType && _fn == o._fn; }

    // False once an engine-object owner has been destroyed; always true otherwise.
    bool OwnerAlive() const { return !_life.IsSet() || _life.GetObject() != nullptr; }
    void operator()(Args... args) const { _invoke(_owner, _fn, args...); }

private:
    using Storage = std::array<unsigned char, 2 * sizeof(void*)>;

    template <class Base, class... Params>
    Listener(Base* owner, void (Base::*member)(Params...), int)
        : _owner(owner), _invoke(&InvokeMember<Base, Params...>), _memberType(&typeid(member)) {
        static_assert(sizeof(member) <= sizeof(Storage), "member function pointer too large");
        std::memcpy(_fn.data(), &member, sizeof(member));
    }

    template <class... Params>
    static void InvokeFree(void*, const Storage& fn, Args... args) {
        void (*f)(Params...);
        std::memcpy(&f, fn.data(), sizeof(f));
        f(args...);
    }

    template <class Base, class... Params>
    static void InvokeMember(void* owner, const Storage& fn, Args... args) {
        void (Base::*m)(Params...);
        std::memcpy(&m, fn.data(), sizeof(m));
        (static_cast<Base*>(owner)->*m)(args...);
    }

    void* _owner;
    Storage _fn{};
    void (*_invoke)(void*, const Storage&, Args...);
    const std::type_info* _memberType;
    Engine::RefBase _life;  // set only for engine-object owners
};

}  // namespace CoreTemplate::Scripts::Events
