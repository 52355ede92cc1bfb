// The physics world: body states (awake, sleeping, kinematic) and waking.
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace Engine {

void PhysicsWorld::Impl::LeaveCurrentState(BodyRec& b) {
    switch (b.state) {
        case BodyState::Awake:
            world.removeRigidBody(b.body);
            ListRemove(awake, b.listIndex, &BodyRec::listIndex);
            break;
        case BodyState::Kinematic:
            world.removeRigidBody(b.body);
            ListRemove(kinematic, b.listIndex, &BodyRec::listIndex);
            break;
        case BodyState::Sleeping:
            sleepers.remove(b.leaf);
            b.leaf = nullptr;
            break;
        case BodyState::Pending: break;
    }
    b.state = BodyState::Pending;
}

void PhysicsWorld::Impl::EnterAwake(BodyRec& b) {
    if (b.state == BodyState::Sleeping) ++wakeCount;
    LeaveCurrentState(b);
    b.state = BodyState::Awake;  // before adding: the pair filter reads it
    world.addRigidBody(b.body);
    b.body->activate(true);
    ListAdd(awake, &b, b.listIndex);
}

void PhysicsWorld::Impl::EnterKinematic(BodyRec& b) {
    LeaveCurrentState(b);
    b.state = BodyState::Kinematic;
    world.addRigidBody(b.body);
    b.body->setActivationState(DISABLE_DEACTIVATION);
    ListAdd(kinematic, &b, b.listIndex);
}

void PhysicsWorld::Impl::EnterSleeping(BodyRec& b) {
    LeaveCurrentState(b);
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->clearForces();
    b.leaf = sleepers.insert(BodyAabb(b), &b);
    b.state = BodyState::Sleeping;
}

// Wakes the sleepers whose bounds meet `box` (and whose layers meet `layer`, -1: any).
// `onlyAbove`: only those reaching above the box's bottom plus GoneMargin, which may have
// rested on what was there (neighbours on the same floor stay asleep).
void PhysicsWorld::Impl::WakeSleepersIn(const btDbvtAabbMm& box, int layer, const BodyRec* except, bool onlyAbove) {
    if (!sleepers.m_root) return;
    struct Collect : btDbvt::ICollide {
        std::vector<BodyRec*>* out;
        void Process(const btDbvtNode* leaf) override { out->push_back(static_cast<BodyRec*>(leaf->data)); }
    } collect;
    scratchBodies.clear();
    collect.out = &scratchBodies;
    sleepers.collideTV(sleepers.m_root, box, collect);
    for (size_t i = 0; i < scratchBodies.size(); ++i) {
        BodyRec* s = scratchBodies[i];
        if (s == except || s->state != BodyState::Sleeping) continue;
        if (onlyAbove && s->leaf->volume.Mins().y() <= box.Mins().y() + 2 * GoneMargin) continue;
        if (layer >= 0 && !LayersMeet(layer, s->rb->gameObject()->Layer())) continue;
        EnterAwake(*s);
    }
}

// A new body with no velocity starts asleep when a solid is right under it.
bool PhysicsWorld::Impl::Supported(const BodyRec& b) {
    btDbvtAabbMm box = BodyAabb(b);
    btVector3 mn = box.Mins(), mx = box.Maxs();
    btVector3 inset = (mx - mn) * 0.25f;
    btVector3 lo(mn.x() + inset.x(), mn.y() - SupportGap, mn.z() + inset.z());
    btVector3 hi(mx.x() - inset.x(), mn.y() + SupportGap, mx.z() - inset.z());
    int layer = b.rb->gameObject()->Layer();
    struct InWorld : btBroadphaseAabbCallback {
        const Impl* w;
        const BodyRec* self;
        int layer;
        bool found = false;
        bool process(const btBroadphaseProxy* p) override {
            auto* o = static_cast<const btCollisionObject*>(p->m_clientObject);
            Side s = SideOf(o);
            if (s.trigger || s.none || s.body == self || !w->LayersMeet(layer, s.layer)) return true;
            found = true;
            return false;
        }
    } inWorld;
    inWorld.w = this;
    inWorld.self = &b;
    inWorld.layer = layer;
    broadphase.aabbTest(lo, hi, inWorld);
    if (inWorld.found) return true;
    if (!sleepers.m_root) return false;
    struct InSleepers : btDbvt::ICollide {
        const Impl* w;
        int layer;
        bool found = false;
        void Process(const btDbvtNode* leaf) override {
            auto* s = static_cast<const BodyRec*>(leaf->data);
            if (w->LayersMeet(layer, s->rb->gameObject()->Layer())) found = true;
        }
    } inSleepers;
    inSleepers.w = this;
    inSleepers.layer = layer;
    sleepers.collideTV(sleepers.m_root, btDbvtAabbMm::FromMM(lo, hi), inSleepers);
    return inSleepers.found;
}

}  // namespace Engine
