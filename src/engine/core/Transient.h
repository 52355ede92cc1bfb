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
namespace Engine {

template <class T, auto... Fresh>
struct Transient {
    T value{Fresh...};
    Transient() = default;
    Transient(const Transient&) {}
    Transient& operator=(const Transient&) { return *this; }
    Transient& operator=(const T& v) {
        value = v;
        return *this;
    }
    operator T&() { return value; }
    operator const T&() const { return value; }
    T* operator->() { return &value; }
    const T* operator->() const { return &value; }
};

}  // namespace Engine
