#pragma once
// Listener lists of the UI widgets (a button's click, a toggle's value change...).
//
// A listener is either (owner, member function) or a plain callable with an id. Owner
// listeners compare equal by (owner, member), so RemoveListener(owner, &T::F) undoes exactly one
// AddListener(owner, &T::F), and listeners of destroyed owners are skipped and dropped.
// Invoke runs a snapshot, so listeners may add or remove listeners while it runs.
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <type_traits>
#include <vector>

#include "engine/core/Object.h"

namespace Engine {

template <class... Args>
class Signal {
public:
    using ListenerId = uint64_t;

    // (owner, member): skipped once the owner is destroyed. Duplicates are kept, as each add counts.
    template <class T>
    void AddListener(T* owner, void (T::*fn)(Args...)) {
        Entry e;
        Object* obj = nullptr;
        if constexpr (std::is_base_of_v<Object, T>) obj = owner;
        else obj = dynamic_cast<Object*>(owner);
        e.owner = RefBase(obj);
        e.tracked = obj != nullptr;  // plain objects cannot tell when they die: the caller removes them
        e.ownerKey = owner;
        StoreMember(e, fn);
        e.call = [owner, fn](Args... a) { (owner->*fn)(a...); };
        _entries.push_back(std::move(e));
    }
    // Removes the first listener added with this owner and member; false when none matched.
    template <class T>
    bool RemoveListener(T* owner, void (T::*fn)(Args...)) {
        Entry probe;
        StoreMember(probe, fn);
        for (auto it = _entries.begin(); it != _entries.end(); ++it) {
            if (it->ownerKey == owner && it->memberSize == probe.memberSize &&
                std::memcmp(it->member, probe.member, probe.memberSize) == 0) {
                _entries.erase(it);
                return true;
            }
        }
        return false;
    }
    // A callable; keep the id to remove it.
    ListenerId AddListener(std::function<void(Args...)> fn) {
        Entry e;
        e.id = ++_nextId;
        e.call = std::move(fn);
        _entries.push_back(std::move(e));
        return _nextId;
    }
    bool RemoveListener(ListenerId id) {
        for (auto it = _entries.begin(); it != _entries.end(); ++it)
            if (it->id == id && id != 0) {
                _entries.erase(it);
                return true;
            }
        return false;
    }
    void RemoveAllListeners() { _entries.clear(); }
    // Live listeners (owners not destroyed).
    size_t ListenerCount() const {
        size_t n = 0;
        for (auto& e : _entries) n += e.Live() ? 1 : 0;
        return n;
    }

    void Invoke(Args... args) {
        std::vector<Entry> snapshot = _entries;
        bool dead = false;
        for (auto& e : snapshot) {
            if (!e.Live()) {
                dead = true;
                continue;
            }
            e.call(args...);
        }
        if (dead) std::erase_if(_entries, [](const Entry& e) { return !e.Live(); });
    }

private:
    struct Entry {
        RefBase owner;  // empty for plain callables
        const void* ownerKey = nullptr;
        unsigned char member[2 * sizeof(void*) + sizeof(void*)] = {};
        size_t memberSize = 0;
        ListenerId id = 0;
        bool tracked = false;
        std::function<void(Args...)> call;
        bool Live() const { return !tracked || owner.GetObject() != nullptr; }
    };
    template <class F>
    static void StoreMember(Entry& e, F fn) {
        static_assert(sizeof(F) <= sizeof(e.member), "member pointer too large");
        std::memcpy(e.member, &fn, sizeof(F));
        e.memberSize = sizeof(F);
    }

    std::vector<Entry> _entries;
    ListenerId _nextId = 0;
};

}  // namespace Engine
