// The physics world: trigger pairs, collected during the step and delivered after it.
#include "engine/physics/internal/PhysicsWorldImpl.h"

#include "engine/core/Log.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {

// Without a compound the child index carries no meaning, so the head of the solids list is
// returned whatever index comes in. With one, the list is searched for the matching child. Null is
// a possible answer, and AddPair drops it.
ColRec* PhysicsWorld::Impl::SolidAt(const BodyRec& b, int childIndex) const {
    if (!b.compound) return b.solids;
    for (ColRec* c = b.solids; c; c = c->nextInBody)
        if (c->childIndex == childIndex) return c;
    return nullptr;
}

// The collider with the lower id goes first, so one contact gives the same key from either side:
// ids 9 and 4 are stored as 4 and 9. The duplicate removal after collecting and the comparison
// with the previous step in Deliver both depend on this order.
void PhysicsWorld::Impl::AddPair(ColRec* a, ColRec* b) {
    if (!a || !b || a == b) return;
    if (a->id > b->id) std::swap(a, b);
    Pair p{a->id, b->id, Ref<Collider>(a->col), Ref<Collider>(b->col), {}, {}};
    // The body's object is noted only when the collider sits on a different object. Otherwise the
    // Ref stays empty, so DeliverPair does not call the same object twice.
    if (a->body && a->body->tf != a->tf) p.bodyA = a->body->rb->gameObject();
    if (b->body && b->body->tf != b->tf) p.bodyB = b->body->rb->gameObject();
    current.push_back(std::move(p));
}

void PhysicsWorld::Impl::CollectTriggerPairs() {
    current.clear();
    int n = dispatcher.getNumManifolds();
    for (int i = 0; i < n; ++i) {
        btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        const btCollisionObject* o0 = m->getBody0();
        const btCollisionObject* o1 = m->getBody1();
        // The kind is tested before the cast because the user pointer of a body object holds a
        // BodyRec, which has to be read as such.
        bool t0 = o0->getUserIndex() == KindCollider && static_cast<const ColRec*>(o0->getUserPointer())->trigger;
        bool t1 = o1->getUserIndex() == KindCollider && static_cast<const ColRec*>(o1->getUserPointer())->trigger;
        if (!t0 && !t1) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            // Bullet keeps contact points for surfaces that are near but still apart, with a
            // positive distance. Only zero or less counts as touching.
            if (pt.getDistance() > 0) continue;
            // A collider object stands for itself, while a body object may hold several colliders
            // and needs the contact's child index to tell which one touched.
            auto side = [&](const btCollisionObject* o, int index) -> ColRec* {
                if (o->getUserIndex() == KindCollider) return static_cast<ColRec*>(o->getUserPointer());
                return SolidAt(*static_cast<const BodyRec*>(o->getUserPointer()), index);
            };
            AddPair(side(o0, pt.m_index0), side(o1, pt.m_index1));
        }
    }
    for (ColRec* t : triggers) CollectSleeperPairs(*t);
    // A pair with four contact points was added four times. Sorting puts the repeats side by side
    // for unique, and Deliver's merge needs the sorted order as well.
    std::sort(current.begin(), current.end());
    current.erase(
        std::unique(current.begin(), current.end(), [](const Pair& x, const Pair& y) { return x.ka == y.ka && x.kb == y.kb; }),
        current.end());
}

// Sleeping bodies are not in the simulation: each trigger looks for them by bounds.
void PhysicsWorld::Impl::CollectSleeperPairs(ColRec& t) {
    if (!t.object || !sleepers.m_root) return;
    struct Collect : btDbvt::ICollide {
        std::vector<BodyRec*>* out;
        void Process(const btDbvtNode* leaf) override { out->push_back(static_cast<BodyRec*>(leaf->data)); }
    } collect;
    scratchBodies.clear();
    collect.out = &scratchBodies;
    sleepers.collideTV(sleepers.m_root, ObjectAabb(*t.object), collect);
    if (scratchBodies.empty()) return;
    int layer = t.col->gameObject()->Layer();
    auto* sphere = dynamic_cast<SphereCollider*>(t.col);
    for (BodyRec* b : scratchBodies) {
        // These pairs are found outside the broadphase, so the rules of ShouldPair about a shared
        // body and about layers are applied again here.
        if (b == t.body || !LayersMeet(layer, b->rb->gameObject()->Layer())) continue;
        // A sphere trigger needs no contact test from Bullet: each solid of the body is asked
        // directly, as in PhysicsWorld::OverlapSphere.
        if (sphere) {
            Vector3 c = sphere->WorldCenter();
            float r = sphere->WorldRadius();
            for (ColRec* s = b->solids; s; s = s->nextInBody)
                if (s->col->OverlapsSphere(c, r)) AddPair(&t, s);
            continue;
        }
        struct Hits : btCollisionWorld::ContactResultCallback {
            const Impl* w;
            const BodyRec* body;
            std::vector<ColRec*> found;
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                     const btCollisionObjectWrapper* w1, int, int index1) override {
                (void)w1;
                // Bullet may hand the pair back in either order: the body's side has the child index.
                int index = w0->getCollisionObject() == body->body ? index0 : index1;
                // A collider touching at several points is listed several times, and SolidAt may
                // give null; AddPair and the clean-up in CollectTriggerPairs take care of both.
                if (cp.getDistance() <= 0) found.push_back(w->SolidAt(*body, index));
                return 0;
            }
        } hits;
        hits.w = this;
        hits.body = b;
        world.contactPairTest(t.object, b->body, hits);
        for (ColRec* s : hits.found) AddPair(&t, s);
    }
}

namespace {
// Callbacks may add components or destroy the object, so the loop goes by index, reads the size
// again each round and tests `keep` before it touches the list.
template <class F>
void DeliverTo(GameObject* g, uint32_t hook, const char* what, F&& call) {
    Ref<GameObject> keep(g);
    const auto& comps = g->Components();
    for (size_t i = 0; keep && i < comps.size(); ++i) {
        Component* c = comps[i].get();
        if (!(c->Type().hooks & hook) || !c->IsAlive() || !c->IsActiveAndEnabled()) continue;
        try {
            call(*c);
        } catch (const std::exception& e) {
            // The name is read only while `keep` still holds, since the callback that threw may
            // have destroyed its own object first. After logging, the loop goes on with the next
            // component.
            std::string who = keep ? "'" + g->Name() + "'" : std::string("a destroyed object");
            Log::Error(std::string("Exception in ") + what + " of " + who + ": " + e.what());
        }
    }
}

// Both sides hear it; a body's object hears it too when the collider sits on a child.
void DeliverPair(const Ref<Collider>& a, const Ref<Collider>& b, const Ref<GameObject>& bodyA, const Ref<GameObject>& bodyB,
                 uint32_t hook, const char* what, void (Component::*fn)(Collider&)) {
    auto send = [&](GameObject* to, const Ref<Collider>& other) {
        if (!to || !other || !to->IsAlive()) return;
        DeliverTo(to, hook, what, [&](Component& c) {
            // Looked up again for each component, because an earlier one may have destroyed the
            // other collider.
            if (Collider* o = other.Get()) (c.*fn)(*o);
        });
    };
    // Both Refs are tested before every send: callbacks of the previous send may have destroyed
    // either collider, and the next line would read its object.
    if (a && b) send(a->gameObject(), b);
    if (a && b) send(bodyA.Get(), b);
    if (a && b) send(b->gameObject(), a);
    if (a && b) send(bodyB.Get(), a);
}
}  // namespace

// Walks the previous and the new sorted lists side by side. With 1-2 and 3-4 before and 3-4 and
// 5-6 now, 1-2 has exited, 3-4 stayed and 5-6 entered.
void PhysicsWorld::Impl::Deliver() {
    std::vector<Pair> before;
    before.swap(pairs);
    pairs = current;
    std::vector<const Pair*> entered, stayed, exited;
    size_t i = 0, j = 0;
    while (i < before.size() || j < pairs.size()) {
        if (j == pairs.size() || (i < before.size() && before[i] < pairs[j])) exited.push_back(&before[i++]);
        else if (i == before.size() || pairs[j] < before[i]) entered.push_back(&pairs[j++]);
        else {
            // The new entry is kept, not the old one, so its body objects are those of this step.
            stayed.push_back(&pairs[j]);
            ++i;
            ++j;
        }
    }
    // Copies: callbacks may create colliders, which never touches these lists, but keep the
    // Refs of this step stable while user code runs.
    std::vector<Pair> in, stay, out;
    for (auto* p : entered) in.push_back(*p);
    for (auto* p : stayed) stay.push_back(*p);
    for (auto* p : exited) out.push_back(*p);
    for (auto& p : in) DeliverPair(p.a, p.b, p.bodyA, p.bodyB, HookTriggerEnter, "OnTriggerEnter", &Component::OnTriggerEnter);
    for (auto& p : stay) DeliverPair(p.a, p.b, p.bodyA, p.bodyB, HookTriggerStay, "OnTriggerStay", &Component::OnTriggerStay);
    for (auto& p : out) DeliverPair(p.a, p.b, p.bodyA, p.bodyB, HookTriggerExit, "OnTriggerExit", &Component::OnTriggerExit);
}

}  // namespace Engine
