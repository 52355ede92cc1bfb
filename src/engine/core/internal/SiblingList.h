#pragma once
// An ordered list of siblings: a transform's children, a scene's root objects (engine internal).
//
// Every member knows its place in the list (`SiblingSlot`), so taking one out is O(1): it leaves
// a hole, and the holes are closed, in order, the next time the list is read. Destroying N
// siblings at once is therefore linear in N in any order (first to last, last to first, random),
// and the order the content was authored in (draw order, GetChild(i)) never changes.
#include <algorithm>
#include <cstddef>
#include <vector>

namespace Engine {
class GameObject;
class Transform;

namespace detail {

// The place of a member in its sibling list; -1 when it is in none. A root object's place is
// kept by its transform, like a child's.
struct SiblingSlot {
    int& operator()(Transform* t) const;
    int& operator()(GameObject* g) const;
};

template <class T>
class SiblingList {
public:
    // The members in order, holes closed.
    const std::vector<T*>& Items() const {
        Compact();
        return _items;
    }
    size_t Size() const { return _items.size() - _holes; }
    bool Empty() const { return Size() == 0; }

    void Append(T* t) {
        SiblingSlot{}(t) = static_cast<int>(_items.size());
        _items.push_back(t);
    }

    // At `index` among the members (clamped to the end).
    void Insert(T* t, size_t index) {
        Compact();
        index = std::min(index, _items.size());
        _items.insert(_items.begin() + static_cast<std::ptrdiff_t>(index), t);
        Renumber(index);
    }

    void Remove(T* t) {
        int& slot = SiblingSlot{}(t);
        size_t at = static_cast<size_t>(slot);
        if (slot < 0 || at >= _items.size() || _items[at] != t) {
            // Not where it says it is (never expected): find it the slow way.
            auto it = std::find(_items.begin(), _items.end(), t);
            if (it == _items.end()) return;
            at = static_cast<size_t>(it - _items.begin());
        }
        _items[at] = nullptr;
        ++_holes;
        slot = -1;
        while (!_items.empty() && !_items.back()) {
            _items.pop_back();
            --_holes;
        }
    }

    // Calls f on each member in order, skipping holes, without closing them (hot paths that
    // cannot remove members).
    template <class F>
    void ForEach(F&& f) const {
        for (T* t : _items)
            if (t) f(t);
    }

private:
    void Compact() const {
        if (_holes == 0) return;
        size_t w = 0;
        for (T* t : _items) {
            if (!t) continue;
            SiblingSlot{}(t) = static_cast<int>(w);
            _items[w++] = t;
        }
        _items.resize(w);
        _holes = 0;
    }
    void Renumber(size_t from) const {
        for (size_t i = from; i < _items.size(); ++i) SiblingSlot{}(_items[i]) = static_cast<int>(i);
    }

    mutable std::vector<T*> _items;
    mutable size_t _holes = 0;
};

}  // namespace detail
}  // namespace Engine
