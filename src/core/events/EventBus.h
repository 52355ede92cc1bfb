#pragma once
// Static event buses keyed by an enumeration value. EventBus<T> carries no payload,
// EventBusParam<T, TP> one payload value per publish. Each enumeration type has its own
// registry, which lives for the whole process (scene changes do not clear it) until the
// process teardown clears it.
//
// Delivery rules:
//  - synchronous: Publish returns after every listener has run;
//  - the listeners of one publish are fixed when it begins: (un)subscribing during a delivery
//    takes effect from the next publish;
//  - a listener whose owner (engine object) was destroyed is skipped but stays registered
//    until unsubscribed;
//  - a listener's exception ends the delivery and reaches the publisher.
// Main thread only.
#include <cstddef>
#include <map>
#include <memory>
#include <vector>

#include "core/Scripts.h"
#include "core/events/Listener.h"
#include "engine/core/Immortal.h"
#include "engine/core/Shutdown.h"

namespace CoreTemplate::Scripts::Events {

namespace detail {

// Listeners of one event value, in subscription order. Copy-on-write: a publish holds the
// current vector, and a change during that delivery works on a fresh copy.
template <class L>
class CallbackList {
public:
    void Add(const L& l) { Mutable().push_back(l); }
    void Remove(const L& l) {
        if (!Contains(l)) return;
        std::erase(Mutable(), l);
    }
    bool Contains(const L& l) const {
        for (auto& x : *_items)
            if (x == l) return true;
        return false;
    }
    std::shared_ptr<const std::vector<L>> Snapshot() const { return _items; }
    size_t Size() const { return _items->size(); }
    void Clear() { Mutable().clear(); }

private:
    std::vector<L>& Mutable() {
        if (_items.use_count() > 1) _items = std::make_shared<std::vector<L>>(*_items);
        return *_items;
    }
    std::shared_ptr<std::vector<L>> _items = std::make_shared<std::vector<L>>();
};

template <class T, class L>
class Registry {
public:
    void Subscribe(T type, const L& l) { _events[type].Add(l); }
    void Unsubscribe(T type, const L& l) {
        auto it = _events.find(type);
        if (it != _events.end()) it->second.Remove(l);
    }
    template <class... A>
    void Publish(T type, const A&... args) {
        auto it = _events.find(type);
        if (it == _events.end()) return;
        auto snapshot = it->second.Snapshot();
        for (const L& l : *snapshot)
            if (l.OwnerAlive()) l(args...);
    }
    void Clear() {
        for (auto& [type, list] : _events) list.Clear();
        _events.clear();
    }
    bool HasList(T type) const { return _events.count(type) != 0; }
    size_t ListenerCount(T type) const {
        auto it = _events.find(type);
        return it == _events.end() ? 0 : it->second.Size();
    }
    size_t ListenerCount() const {
        size_t n = 0;
        for (auto& [type, list] : _events) n += list.Size();
        return n;
    }

private:
    std::map<T, CallbackList<L>> _events;  // an entry appears on the first subscription
};

// The registry of one enumeration type: created on first use, cleared by the process
// teardown (newest registry first), never destroyed by static destructors, so a service that
// unsubscribes late never reaches freed memory.
template <class T, class L>
Registry<T, L>& ProcessRegistry() {
    static Engine::Immortal<Registry<T, L>> events;
    static const bool registered = [] {
        Engine::Shutdown::AddTeardown("event bus", [] { events->Clear(); });
        return true;
    }();
    (void)registered;
    return *events;
}

}  // namespace detail

template <class T>
class EventBus {
public:
    using ListenerType = Listener<>;

    static void Subscribe(T eventType, const ListenerType& listener) { Events().Subscribe(eventType, listener); }
    // Removes every registration equal to `listener`.
    static void Unsubscribe(T type, const ListenerType& listener) { Events().Unsubscribe(type, listener); }
    static void Publish(T type) { Events().Publish(type); }
    static void Clear() { Events().Clear(); }

    // Diagnostics and tests: dead-owner listeners still count until unsubscribed.
    static bool HasList(T type) { return Events().HasList(type); }
    static size_t ListenerCount(T type) { return Events().ListenerCount(type); }
    static size_t ListenerCount() { return Events().ListenerCount(); }

private:
    static detail::Registry<T, ListenerType>& Events() { return detail::ProcessRegistry<T, ListenerType>(); }
};

template <class T, class TP>
class EventBusParam {
public:
    using ListenerType = Listener<const TP&>;

    static void Subscribe(T eventType, const ListenerType& listener) { Events().Subscribe(eventType, listener); }
    static void Unsubscribe(T type, const ListenerType& listener) { Events().Unsubscribe(type, listener); }
    static void Publish(T type, const TP& param) { Events().Publish(type, param); }
    static void Clear() { Events().Clear(); }

    static bool HasList(T type) { return Events().HasList(type); }
    static size_t ListenerCount(T type) { return Events().ListenerCount(type); }
    static size_t ListenerCount() { return Events().ListenerCount(); }

private:
    static detail::Registry<T, ListenerType>& Events() { return detail::ProcessRegistry<T, ListenerType>(); }
};

}  // namespace CoreTemplate::Scripts::Events
