#pragma once
// A run-time value that a copy does not take over: Instantiate copies components with their
// copy constructors, and caches such as "my graphic" or "the layout I last wrote" must start
// empty in the copy.
namespace Engine {

template <class T>
struct Transient {
    T value{};
    Transient() = default;
    Transient(const T& v) : value(v) {}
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
