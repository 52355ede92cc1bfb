#pragma once
// A run-time member that a copy does not take over. Instantiate copies components with their
// (defaulted) copy constructors, so a component's authored fields (its VisitFields list) are
// plain members and everything it works out at run time (caches, handles, counters, flags) is
// a Transient: the copy starts fresh, as a new component would.
//
// The fresh value is part of the type, so the original and every copy start from it:
//   Transient<int, -1> _pointer;        Transient<Vector3, 1.0f> _restScale;
//   Transient<std::vector<Item>> _items; (value-initialised: 0, false, null, empty)
// An initializer on the member (`Transient<int> x{-1}`) does not compile: a copy could not
// repeat it.
//
// TransientObject<T> is the same for a member of class type that code uses as the T itself
// (a handle, a tween, a signal, a callback, a container, a pool): it derives from T, so its
// members, operators and conversions are T's own and no `.value` is needed, and a copy is a
// default-constructed T. (A Transient<Ref<X>> would turn `_target->Method()` into a call on the
// handle; TransientObject keeps it a call on the object.) Not for a type whose constructor takes
// any callable or value (std::function, std::optional): it would take the wrapper itself, and so a
// fresh copy of it. Use Transient<std::function<...>> there.
#include <functional>
#include <optional>
#include <type_traits>

namespace Engine {

namespace detail {
template <class T>
struct TakesAnyValue : std::false_type {};
template <class R, class... A>
struct TakesAnyValue<std::function<R(A...)>> : std::true_type {};
template <class T>
struct TakesAnyValue<std::optional<T>> : std::true_type {};
}  // namespace detail

template <class T, auto... Fresh>
struct Transient {
    T value{Fresh...};
    Transient() = default;
    Transient(const Transient&) {}
    // Assignment is never a component copy (components cannot be assigned), only code such as
    // `_a = _b = 0;`: it assigns the value.
    Transient& operator=(const Transient& o) {
        value = o.value;
        return *this;
    }
    Transient& operator=(const T& v) {
        value = v;
        return *this;
    }
    operator T&() { return value; }
    operator const T&() const { return value; }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
};

template <class T>
struct TransientObject : T {
    static_assert(std::is_class_v<T> && !std::is_final_v<T>, "TransientObject wraps a class; use Transient");
    static_assert(!detail::TakesAnyValue<T>::value, "a copy of T would wrap the TransientObject; use Transient");
    TransientObject() = default;
    TransientObject(const TransientObject&) : T() {}
    TransientObject& operator=(const TransientObject& o) {
        T::operator=(o);
        return *this;
    }
    using T::operator=;
};

}  // namespace Engine
