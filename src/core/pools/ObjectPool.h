#pragma once
// A generic pool: take reuses the most recently returned idle element (last in, first out),
// else creates one on demand; nothing is created ahead of demand. Returning keeps the element
// idle while fewer than `maxSize` are idle, otherwise destroys it. The pool owns its idle
// elements: Clear() destroys them through `onDestroy`. Destroying the pool itself only forgets
// them (they belong to a scene, which destroys them with itself).
//
// T is a handle type (a pointer or Engine::Ref). An element whose engine object died while
// idle (its scene was unloaded) is dropped at the next take instead of being handed out.
#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/Scripts.h"
#include "engine/core/Log.h"

namespace CoreTemplate::Scripts::Core {

template <class T>
class ObjectPool {
public:
    struct Settings {
        std::function<T()> create;
        std::function<void(T)> onTake;
        std::function<void(T)> onReturn;
        std::function<void(T)> onDestroy;
        std::function<bool(const T&)> isAlive;  // optional: false drops an idle element
        bool collectionCheck = true;            // refuse returning an element that is already idle
        int defaultCapacity = 10;               // idle storage reserved up front (creates nothing)
        int maxSize = 10000;                    // idle elements kept at most
    };

    explicit ObjectPool(Settings settings) : _s(std::move(settings)) {
        _idle.reserve(static_cast<size_t>(std::max(0, _s.defaultCapacity)));
    }
    ~ObjectPool() = default;
    ObjectPool(const ObjectPool&) = delete;
    ObjectPool& operator=(const ObjectPool&) = delete;

    T Get() {
        T element{};
        bool found = false;
        while (!_idle.empty() && !found) {
            element = std::move(_idle.back());
            _idle.pop_back();
            found = !_s.isAlive || _s.isAlive(element);
        }
        if (!found) {
            element = _s.create ? _s.create() : T{};
            // Nothing was made (bad template): hand out the empty element as it is.
            if (_s.isAlive && !_s.isAlive(element)) return element;
            ++_countAll;
        }
        if (_s.onTake) _s.onTake(element);
        return element;
    }

    void Release(T element) {
        if (_s.collectionCheck && std::find(_idle.begin(), _idle.end(), element) != _idle.end()) {
            Engine::Log::Error("Trying to release an object that has already been released to the pool.");
            return;
        }
        if (_s.onReturn) _s.onReturn(element);
        if (static_cast<int>(_idle.size()) < _s.maxSize) {
            _idle.push_back(std::move(element));
            return;
        }
        --_countAll;
        if (_s.onDestroy) _s.onDestroy(element);
    }

    // Destroys every idle element.
    void Clear() {
        auto idle = std::move(_idle);
        _idle.clear();
        for (auto& e : idle)
            if (_s.onDestroy && (!_s.isAlive || _s.isAlive(e))) _s.onDestroy(e);
        _countAll -= static_cast<int>(idle.size());
    }

    int CountInactive() const { return static_cast<int>(_idle.size()); }
    // Elements created and not destroyed by the pool (taken ones included).
    int CountAll() const { return _countAll; }

private:
    Settings _s;
    std::vector<T> _idle;
    int _countAll = 0;
};

}  // namespace CoreTemplate::Scripts::Core
