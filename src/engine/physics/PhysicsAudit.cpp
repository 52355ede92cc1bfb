// The physics world: the audit of its records against Bullet's world.
#include <unordered_set>

#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace Engine {

namespace {
// Whether Bullet's object `o` is one the records say is in the simulation.
bool Simulated(const btCollisionObject* o) {
    // The user index says which record type the user pointer holds, so it is checked before the
    // pointer is used as one. A sleeping body is kept in the sleepers tree and a pending one is
    // not added yet, so neither may be found in Bullet's world.
    if (o->getUserIndex() == KindBody) {
        auto* b = static_cast<const BodyRec*>(o->getUserPointer());
        return b && b->body == o && b->state != BodyState::Pending && b->state != BodyState::Sleeping;
    }
    auto* c = static_cast<const ColRec*>(o->getUserPointer());
    return o->getUserIndex() == KindCollider && c && c->object == o;
}
}  // namespace

// Compares both sides and returns one text for each mismatch, changing nothing. An empty result
// means that the records and Bullet agree on what is compared here.
std::vector<std::string> PhysicsWorld::Audit() const {
    const Impl& w = *_impl;
    std::vector<std::string> problems;
    auto problem = [&](std::string text) { problems.push_back(std::move(text)); };

    const btCollisionObjectArray& objects = w.world.getCollisionObjectArray();
    std::unordered_set<const btCollisionObject*> inWorld;
    std::unordered_set<const btBroadphaseProxy*> proxies;
    for (int i = 0; i < objects.size(); ++i) {
        const btCollisionObject* o = objects[i];
        inWorld.insert(o);
        if (o->getBroadphaseHandle()) proxies.insert(o->getBroadphaseHandle());
        // Bullet uses this stored index to take an object out of its array, so a wrong one would
        // make it remove another object.
        if (o->getWorldArrayIndex() != i) problem("object " + std::to_string(i) + " has the wrong place in the world");
        if (!Simulated(o)) problem("object " + std::to_string(i) + " in the world belongs to no live record");
    }
    int ownObjects = 0;
    for (const ColRec* c : w.watchColliders) ownObjects += c->object != nullptr;  // every one with its own is watched
    // With 3 awake, 1 kinematic and no carried bodies, and 2 colliders with objects of their own,
    // the world must hold 6 objects.
    const size_t listed = w.awake.size() + w.kinematic.size() + w.carried.size() + static_cast<size_t>(ownObjects);
    if (listed != static_cast<size_t>(objects.size()))
        problem("records list " + std::to_string(listed) + " simulated objects, the world holds " +
                std::to_string(objects.size()));
    // Bullet counts a massless (kinematic) body as static and does not list it among the moving.
    int moving = static_cast<int>(w.awake.size());
    // ApplyMass gives kinematic bodies zero mass, which sets Bullet's static flag, while carried
    // bodies keep their mass and are counted as moving.
    for (auto* list : {&w.kinematic, &w.carried})
        for (const BodyRec* b : *list) moving += !b->body->isStaticObject();
    if (w.world.MovingBodyCount() != moving)
        problem("the world moves " + std::to_string(w.world.MovingBodyCount()) + " bodies, the records " +
                std::to_string(moving));

    for (const BodyRec* b : w.watchBodies) {
        int solids = 0;
        const ColRec* prev = nullptr;
        // The bound on `solids` ends the walk even when the links form a ring: with a count of 2
        // it stops after 3 colliders, and the check below reports the difference.
        for (const ColRec* c = b->solids; c && solids <= b->solidCount; prev = c, c = c->nextInBody, ++solids)
            if (c->body != b || !c->inBody || c->prevInBody != prev) problem("a body's list of colliders is broken");
        if (solids != b->solidCount)
            problem("a body lists " + std::to_string(solids) + " colliders, counts " + std::to_string(b->solidCount));
    }

    const btBroadphasePairArray& pairs = w.pairCache.getOverlappingPairArray();
    // The proxies are only compared by address and not read, as one that has left the world may
    // already be freed.
    for (int i = 0; i < pairs.size(); ++i)
        if (!proxies.count(pairs[i].m_pProxy0) || !proxies.count(pairs[i].m_pProxy1))
            problem("pair " + std::to_string(i) + " joins an object no longer in the world");
    w.pairCache.Audit(problems);

    auto& dispatcher = const_cast<btCollisionDispatcher&>(w.dispatcher);
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i) {
        // The same check for contacts: both objects of a manifold must still be among those
        // gathered above.
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (!inWorld.count(m->getBody0()) || !inWorld.count(m->getBody1()))
            problem("contact " + std::to_string(i) + " joins an object no longer in the world");
    }
    return problems;
}

}  // namespace Engine
