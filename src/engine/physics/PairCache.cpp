#include "engine/physics/internal/PairCache.h"

#include <algorithm>

namespace Engine::PhysicsDetail {

btBroadphasePair* PairCache::addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) {
    const int before = getNumOverlappingPairs();
    btBroadphasePair* pair = btHashedOverlappingPairCache::addOverlappingPair(proxy0, proxy1);
    if (getNumOverlappingPairs() == before) return pair;
    // A new pair goes to the end of the array.
    const int place = before;
    std::vector<int>& list0 = _places[pair->m_pProxy0];
    list0.push_back(place);
    std::vector<int>& list1 = _places[pair->m_pProxy1];
    list1.push_back(place);
    _listed.push_back({static_cast<int>(list0.size()) - 1, static_cast<int>(list1.size()) - 1});
    return pair;
}

void* PairCache::removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) {
    btBroadphasePair* pair = findPair(proxy0, proxy1);
    if (!pair) return nullptr;
    const int place = static_cast<int>(pair - getOverlappingPairArrayPtr());
    const int last = getNumOverlappingPairs() - 1;
    Unlist(place);
    void* info = btHashedOverlappingPairCache::removeOverlappingPair(proxy0, proxy1, dispatcher);
    // Bullet moved the last pair into the freed place.
    if (last != place) {
        const btBroadphasePair& moved = getOverlappingPairArray()[place];
        _listed[static_cast<size_t>(place)] = _listed[static_cast<size_t>(last)];
        _places[moved.m_pProxy0][static_cast<size_t>(_listed[static_cast<size_t>(place)].at0)] = place;
        _places[moved.m_pProxy1][static_cast<size_t>(_listed[static_cast<size_t>(place)].at1)] = place;
    }
    _listed.pop_back();
    return info;
}

void PairCache::cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    for (int place : SortedPlaces(proxy)) cleanOverlappingPair(pairs[place], dispatcher);
}

// Bullet's scan walks the array upwards and removes each pair of the proxy it meets; a removal
// moves the last pair into the freed place, where the scan looks again. Taking the lowest place
// each time, and following the last pair when it moves (it is the proxy's highest when it is the
// proxy's at all), removes them in that same order.
void PairCache::removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) {
    std::vector<int> places = SortedPlaces(proxy);
    btBroadphasePairArray& pairs = getOverlappingPairArray();
    size_t lo = 0, hi = places.size();
    while (lo < hi) {
        const int place = places[lo];
        const int last = pairs.size() - 1;
        btBroadphasePair pair = pairs[place];
        removeOverlappingPair(pair.m_pProxy0, pair.m_pProxy1, dispatcher);
        if (last != place && places[hi - 1] == last) --hi;  // it moved to `place`: next at lo again
        else ++lo;
    }
}

size_t PairCache::PairCount(const btBroadphaseProxy* proxy) const {
    auto it = _places.find(proxy);
    return it == _places.end() ? 0 : it->second.size();
}

int& PairCache::ListedAt(int place, const btBroadphaseProxy* proxy) {
    Listed& l = _listed[static_cast<size_t>(place)];
    return getOverlappingPairArray()[place].m_pProxy0 == proxy ? l.at0 : l.at1;
}

// Takes the pair at `place` out of its proxies' lists (the last entry of each list fills the gap).
void PairCache::Unlist(int place) {
    const btBroadphasePair& pair = getOverlappingPairArray()[place];
    const Listed l = _listed[static_cast<size_t>(place)];
    for (auto [proxy, at] : {std::pair{pair.m_pProxy0, l.at0}, std::pair{pair.m_pProxy1, l.at1}}) {
        auto it = _places.find(proxy);
        std::vector<int>& list = it->second;
        const int movedPlace = list.back();
        list[static_cast<size_t>(at)] = movedPlace;
        list.pop_back();
        if (movedPlace != place) ListedAt(movedPlace, proxy) = at;
        if (list.empty()) _places.erase(it);
    }
}

void PairCache::Audit(std::vector<std::string>& problems) const {
    const btBroadphasePairArray& pairs = getOverlappingPairArray();
    if (_listed.size() != static_cast<size_t>(pairs.size()))
        problems.push_back("pair cache lists " + std::to_string(_listed.size()) + " pairs, Bullet holds " +
                           std::to_string(pairs.size()));
    size_t entries = 0;
    for (const auto& [proxy, list] : _places) {
        entries += list.size();
        for (size_t at = 0; at < list.size(); ++at) {
            const int place = list[at];
            const bool sound =
                place >= 0 && place < pairs.size() && static_cast<size_t>(place) < _listed.size() &&
                ((pairs[place].m_pProxy0 == proxy && _listed[static_cast<size_t>(place)].at0 == static_cast<int>(at)) ||
                 (pairs[place].m_pProxy1 == proxy && _listed[static_cast<size_t>(place)].at1 == static_cast<int>(at)));
            if (!sound) problems.push_back("pair cache: a proxy lists place " + std::to_string(place) + " wrongly");
        }
    }
    if (entries != 2 * static_cast<size_t>(pairs.size()))
        problems.push_back("pair cache: " + std::to_string(entries) + " list entries for " + std::to_string(pairs.size()) +
                           " pairs");
}

std::vector<int> PairCache::SortedPlaces(const btBroadphaseProxy* proxy) const {
    auto it = _places.find(proxy);
    if (it == _places.end()) return {};
    std::vector<int> places = it->second;
    std::sort(places.begin(), places.end());
    return places;
}

}  // namespace Engine::PhysicsDetail
