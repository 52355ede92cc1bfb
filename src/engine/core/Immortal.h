#pragma once
// Storage for a process-wide object that is never destroyed by static destructors.
//
// Process-wide registries (event buses, the service registry, the log) are torn down
// explicitly by Shutdown::TeardownAll() in the reverse order of their creation. Keeping them
// out of static destruction means no destructor of one can ever reach another that is
// already gone, whatever order the C++ runtime picks, and also when exit() runs mid-game.
//
//     static Immortal<Registry> registry;   // constructed on first use, never destroyed
//     registry->Add(...);
#include <new>
#include <utility>

namespace Engine {

template <class T>
class Immortal {
public:
    template <class... A>
    explicit Immortal(A&&... args) {
        ::new (static_cast<void*>(_storage)) T(std::forward<A>(args)...);
    }
    ~Immortal() = default;  // deliberately leaves the object alive
    Immortal(const Immortal&) = delete;
    Immortal& operator=(const Immortal&) = delete;

    T& Get() { return *std::launder(reinterpret_cast<T*>(_storage)); }
    T* operator->() { return &Get(); }
    T& operator*() { return Get(); }

private:
    alignas(T) unsigned char _storage[sizeof(T)];
};

}  // namespace Engine
