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
        case BodyState::Carried:
            world.removeRigidBody(b.body);
            ListRemove(carried, b.listIndex, &BodyRec::listIndex);
            break;
        case BodyState::Sleeping:
            sleepers.remove(b.leaf);
            b.leaf = nullptr;
            --sleepingCount;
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
    // Forced: a body that was kinematic or carried kept Bullet's never-sleep state, and
    // activate() leaves that in place.
    b.body->forceActivationState(ACTIVE_TAG);
    b.body->setDeactivationTime(0);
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
    ++sleepingCount;
}

// Code moves the body: it follows its transform, without gravity, and meets only free dynamic
// bodies (statics, kinematics and other carried bodies cannot move it, code holds it). Those it
// pushes, and they push it: a push stays where the transform keeps it (a spinning group's child
// keeps its place on the group).
void PhysicsWorld::Impl::EnterCarried(BodyRec& b) {
    LeaveCurrentState(b);
    b.body->setFlags(b.body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    b.body->setGravity(btVector3(0, 0, 0));
    b.body->setLinearVelocity(btVector3(0, 0, 0));
    b.body->setAngularVelocity(btVector3(0, 0, 0));
    b.body->clearForces();
    b.carryVelocity.setZero();
    b.carrySpin.setZero();
    b.carryPose = b.body->getWorldTransform();
    b.state = BodyState::Carried;  // before adding: the pair filter reads it
    world.addRigidBody(b.body);
    b.body->setActivationState(DISABLE_DEACTIVATION);
    ListAdd(carried, &b, b.listIndex);
}

// A carried body at its next place: the speed code moves it at is kept for Velocity() and its
// release; in the step it is still (it pushes by being put there).
void PhysicsWorld::Impl::CarryTo(BodyRec& b, const btTransform& pose) {
    uint32_t steps = std::max<uint32_t>(1, stepCount - b.moveStep);
    btTransformUtil::calculateVelocity(b.body->getWorldTransform(), pose, lastDt * static_cast<float>(steps), b.carryVelocity,
                                       b.carrySpin);
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.carryPose = pose;
    b.frozenPos = Gl(pose.getOrigin());
    b.moved = true;
}

// Code let go: the body is free again and goes on at the speed it was carried at.
void PhysicsWorld::Impl::Release(BodyRec& b) {
    btVector3 v = b.carryVelocity, w = b.carrySpin;
    LeaveCurrentState(b);
    ApplyGravity(b);
    if (v.length2() > MaxBodySpeed * MaxBodySpeed) v *= MaxBodySpeed / v.length();
    b.body->setLinearVelocity(v * b.body->getLinearFactor());
    b.body->setAngularVelocity(w * b.body->getAngularFactor());
    b.frozenPos = Gl(b.body->getWorldTransform().getOrigin());
    EnterAwake(b);
}

// Before the step: carried bodies that a whole frame left where they were are let go
// (`afterUpdate`: the first step since an Update ran); the rest are still for the step.
void PhysicsWorld::Impl::PrepareCarried(bool afterUpdate) {
    for (size_t i = carried.size(); i-- > 0;) {
        BodyRec& b = *carried[i];
        if (afterUpdate && b.moveTick != tick) {
            Release(b);
            continue;
        }
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
    }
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
