#pragma once
// List operations over std::vector<T>. "Default" is T{} (null for pointers and Refs).
// Random draws come from the engine's global random numbers.
#include <algorithm>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/Scripts.h"
#include "core/services/Exceptions.h"
#include "engine/core/Random.h"

namespace CoreTemplate::Scripts::Extensions {

class ListExtensions {
public:
    // T{} for an empty list; otherwise a uniformly drawn element.
    template <class T>
    static T GetRandom(const std::vector<T>& list) {
        if (list.empty()) return T{};
        return list[static_cast<size_t>(Engine::Random::Range(0, static_cast<int>(list.size())))];
    }

    template <class T>
    static T SafeGet(const std::vector<T>& list, int index) {
        if (index < 0 || static_cast<size_t>(index) >= list.size()) return T{};
        return list[static_cast<size_t>(index)];
    }

    // Fisher-Yates from the end: one draw in [0, n) per position from the last to the second.
    template <class T>
    static void Shuffle(std::vector<T>& list) {
        int n = static_cast<int>(list.size());
        while (n > 1) {
            int k = Engine::Random::Range(0, n);
            --n;
            std::swap(list[static_cast<size_t>(k)], list[static_cast<size_t>(n)]);
        }
    }

    // Left fold keeping the running result only when its key is strictly greater: on equal
    // keys the later element wins. Throws InvalidOperationException for an empty list.
    template <class T, class Selector>
    static T MaxBy(const std::vector<T>& list, Selector selector) {
        return Fold(list, [&](const T& a, const T& b) { return selector(a) > selector(b); });
    }

    // As MaxBy with "strictly smaller".
    template <class T, class Selector>
    static T MinBy(const std::vector<T>& list, Selector selector) {
        return Fold(list, [&](const T& a, const T& b) { return selector(a) < selector(b); });
    }

    template <class T>
    static void RemoveLast(std::vector<T>& list) {
        if (!list.empty()) list.pop_back();
    }

    template <class T>
    static T Pop(std::vector<T>& list) {
        if (list.empty()) return T{};
        T last = std::move(list.back());
        list.pop_back();
        return last;
    }

    // T{} for an empty list; an index outside a non-empty list throws std::out_of_range.
    template <class T>
    static T PopAt(std::vector<T>& list, int index) {
        if (list.empty()) return T{};
        if (index < 0 || static_cast<size_t>(index) >= list.size())
            throw std::out_of_range("Index was out of range. Must be non-negative and less than the size of the collection.");
        T item = std::move(list[static_cast<size_t>(index)]);
        list.erase(list.begin() + index);
        return item;
    }

    template <class T>
    static void AddUnique(std::vector<T>& list, const T& item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }

private:
    template <class T, class KeepA>
    static T Fold(const std::vector<T>& list, KeepA keepA) {
        if (list.empty()) throw Core::InvalidOperationException("Sequence contains no elements");
        T result = list.front();
        for (size_t i = 1; i < list.size(); ++i)
            if (!keepA(result, list[i])) result = list[i];
        return result;
    }
};

}  // namespace CoreTemplate::Scripts::Extensions
