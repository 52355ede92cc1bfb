#pragma once
// The broadphase's pair cache (engine internal): Bullet's hashed cache, which also knows the pairs
// of each proxy. Bullet's own cache finds the pairs of a proxy that goes away by visiting every
// pair in the world, twice (once to clean them, once to remove them), so removing N objects cost
// N times all pairs; here it costs the pairs of that proxy. They are cleaned and removed in the
// order Bullet's scan would take (lowest place in the pair array first), so the simulation that
// follows is the same to the bit.
#include <BulletCollision/BroadphaseCollision/btOverlappingPairCache.h>

#include <string>
#include <unordered_map>
#include <vector>

namespace Engine::PhysicsDetail {

class PairCache : public btHashedOverlappingPairCache {
public:
    btBroadphasePair* addOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) override;
    void* removeOverlappingPair(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1, btDispatcher* dispatcher) override;
    void cleanProxyFromPairs(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;
    void removeOverlappingPairsContainingProxy(btBroadphaseProxy* proxy, btDispatcher* dispatcher) override;

    // Pairs of `proxy` in the cache.
    size_t PairCount(const btBroadphaseProxy* proxy) const;
    // Whether each proxy's list and the pair array agree (PhysicsWorld::Audit).
    void Audit(std::vector<std::string>& problems) const;

private:
    // Where a pair is listed in its two proxies' lists.
    struct Listed {
        int at0, at1;
    };
    void Unlist(int place);
    int& ListedAt(int place, const btBroadphaseProxy* proxy);
    // Places in the pair array of `proxy`'s pairs, ascending.
    std::vector<int> SortedPlaces(const btBroadphaseProxy* proxy) const;

    std::unordered_map<const btBroadphaseProxy*, std::vector<int>> _places;  // each proxy's pair places
    std::vector<Listed> _listed;                                             // by pair place
};

}  // namespace Engine::PhysicsDetail
