// The physics world: building bodies and standalone colliders from their components, and the
// flush of what changed before each step.
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace Engine {

// Makes the Bullet body at its transform's pose with an empty shape and no inertia, and adds it to
// nothing. RebuildBody then gives it its real shape and mass and puts it in a state.
void PhysicsWorld::Impl::CreateBody(BodyRec& b) {
    btRigidBody::btRigidBodyConstructionInfo info(b.rb->Mass(), nullptr, &emptyShape);
    b.body = new btRigidBody(info);
    b.body->setUserIndex(KindBody);
    b.body->setUserPointer(&b);
    b.body->setSleepingThresholds(SleepSpeed, SleepSpin);
    b.body->setWorldTransform(Pose(b.tf->Position(), b.tf->Rotation()));
    b.body->setInterpolationWorldTransform(b.body->getWorldTransform());
    b.frozenPos = b.tf->Position();
    b.version = b.tf->WorldVersion();
    b.scale = b.tf->LossyScale();
}

// Colliders take the scale of their transform when their body is rebuilt.
void PhysicsWorld::Impl::RefreshShape(ColRec& c) {
    Vector3 scale = c.tf->LossyScale();
    // Keeps the shape while the scale is the same and nothing marked it stale. Otherwise the old
    // one is released first; the graveyard keeps it alive while the body still points at it.
    if (c.shape && scale == c.scale && !c.stale) return;
    c.stale = false;
    ReleaseShape(c);
    c.scale = scale;
    c.shape = AcquireShape(c);
}

// The body must have left the world by now: its old compound is deleted here, and the body points
// at it until the new shape is set at the end.
void PhysicsWorld::Impl::BuildShape(BodyRec& b) {
    for (ColRec* c = b.solids; c; c = c->nextInBody) RefreshShape(*c);
    delete b.compound;
    b.compound = nullptr;
    ColRec* only = b.solids;
    btCollisionShape* shape = &emptyShape;
    // A single collider on the body's own transform and centred there needs no offset, so its
    // shape is used directly. In other cases a compound holds the offsets, and a body without
    // solids gets the empty shape.
    if (b.solidCount == 1 && only->tf == b.tf && only->col->Center() == Vector3(0.0f)) {
        shape = only->shape;
        only->childIndex = -1;
    } else if (b.solidCount > 0) {
        b.compound = new btCompoundShape(true, b.solidCount);
        btTransform inv = b.body->getWorldTransform().inverse();
        int i = 0;
        for (ColRec* c = b.solids; c; c = c->nextInBody, ++i) {
            c->childIndex = i;
            // The inverse of the body's pose turns the collider's world pose into a local one:
            // with no rotation, a body at x = 5 and a collider at x = 7 give a child at x = 2.
            b.compound->addChildShape(inv * ColliderPose(*c), c->shape);
        }
        shape = b.compound;
    }
    b.body->setCollisionShape(shape);
}

void PhysicsWorld::Impl::ApplyMass(BodyRec& b) {
    Rigidbody& rb = *b.rb;
    // Both flags are cleared first, so a body that changes between kinematic and dynamic keeps
    // nothing of its former kind.
    int flags = b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
    if (rb.IsKinematic()) {
        b.body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
        b.body->setMassProps(0, btVector3(0, 0, 0));
    } else {
        b.body->setCollisionFlags(flags);
        btVector3 inertia(0, 0, 0);
        // Without solids the inertia stays zero, which Bullet takes as an inverse of zero: torques
        // do not turn the body.
        if (b.solidCount > 0) b.body->getCollisionShape()->calculateLocalInertia(rb.Mass(), inertia);
        b.body->setMassProps(rb.Mass(), inertia);
    }
    b.body->updateInertiaTensor();
    // Gravity comes after the mass, because Bullet stores it as a force worked out from the mass.
    ApplyGravity(b);
    ApplyFactors(b);
}

void PhysicsWorld::Impl::ApplyGravity(BodyRec& b) {
    int f = b.body->getFlags();
    if (b.rb->UseGravity()) {
        b.body->setFlags(f & ~BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(world.getGravity());
    } else {
        // Clearing the gravity alone is not enough: without the flag, addRigidBody would give the
        // body the world's gravity again.
        b.body->setFlags(f | BT_DISABLE_WORLD_GRAVITY);
        b.body->setGravity(btVector3(0, 0, 0));
    }
}

void PhysicsWorld::Impl::ApplyFactors(BodyRec& b) {
    int flags = b.rb->Constraints();
    b.body->setLinearFactor(Bt(Rigidbody::LinearFactor(flags)));
    b.body->setAngularFactor(Bt(Rigidbody::AngularFactor(flags)));
    b.frozenPos = Gl(b.body->getWorldTransform().getOrigin());
    // Speed already gained along a locked axis is removed too, as the factors by themselves only
    // hold back later changes.
    b.body->setLinearVelocity(b.body->getLinearVelocity() * b.body->getLinearFactor());
    b.body->setAngularVelocity(b.body->getAngularVelocity() * b.body->getAngularFactor());
}

// Takes the body out of its state, builds its shape and mass, and enters the state that fits. Mass
// comes before entering, as addRigidBody reads the static flag it sets.
void PhysicsWorld::Impl::RebuildBody(BodyRec& b) {
    b.dirty = false;
    bool isNew = b.state == BodyState::Pending;
    BodyState was = b.state;
    // Taken before the shape is rebuilt, so that the region covers the space the body filled until
    // now.
    if (b.body && !isNew) wakeRegions.push_back(BodyAabb(b));
    if (!isNew) LeaveCurrentState(b);
    if (!b.body) CreateBody(b);
    BuildShape(b);
    ApplyMass(b);
    if (b.rb->IsKinematic()) return EnterKinematic(b);
    if (isNew) {
        b.body->setLinearVelocity(Bt(b.rb->PendingVelocity()) * b.body->getLinearFactor());
        b.body->setAngularVelocity(Bt(b.rb->PendingAngularVelocity()) * b.body->getAngularFactor());
        bool still = b.rb->PendingVelocity() == Vector3(0.0f) && b.rb->PendingAngularVelocity() == Vector3(0.0f);
        // Sleeps if asked to, or if it has no speed, has a solid and rests on something. Any other
        // new body starts awake.
        if (b.wantSleep || (still && b.solidCount > 0 && Supported(b))) {
            b.wantSleep = false;
            return EnterSleeping(b);
        }
        return EnterAwake(b);
    }
    if (b.solidCount > 0) arriveRegions.push_back(BodyAabb(b));  // it may have grown
    if (was == BodyState::Sleeping && b.wantSleep) return EnterSleeping(b);
    if (was == BodyState::Carried) return EnterCarried(b);
    EnterAwake(b);
}

void PhysicsWorld::Impl::FreeBody(BodyRec& b) {
    if (b.body) {
        // Bullet's world or the sleepers tree must let go of the body before it is deleted.
        LeaveCurrentState(b);
        delete b.body;
    }
    delete b.compound;
    b.body = nullptr;
    b.compound = nullptr;
}

// ---- standalone colliders (static solids, triggers) ----------------------------------------

void PhysicsWorld::Impl::RebuildCollider(ColRec& c) {
    c.dirty = false;
    if (c.object) {
        world.removeCollisionObject(c.object);
        // Measured while the object still has its old shape and pose, so the region is the place
        // it leaves.
        if (!c.trigger) wakeRegions.push_back(ObjectAabb(*c.object));
    } else {
        c.object = new btCollisionObject();
        c.object->setUserIndex(KindCollider);
        c.object->setUserPointer(&c);
    }
    ReleaseShape(c);
    c.shape = AcquireShape(c);
    c.scale = c.tf->LossyScale();
    c.version = c.tf->WorldVersion();
    c.object->setCollisionShape(c.shape);
    c.object->setWorldTransform(ColliderPose(c));
    int flags = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    flags |= c.body ? btCollisionObject::CF_KINEMATIC_OBJECT : btCollisionObject::CF_STATIC_OBJECT;
    c.object->setCollisionFlags(flags);
    world.addCollisionObject(c.object, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
    // Triggers on bodies look for everything every step; the rest never move by themselves.
    c.object->forceActivationState(c.body && c.trigger ? DISABLE_DEACTIVATION : ISLAND_SLEEPING);
    world.updateSingleAabb(c.object);
    if (!c.trigger) arriveRegions.push_back(ObjectAabb(*c.object));
}

void PhysicsWorld::Impl::FreeCollider(ColRec& c) {
    if (c.object) {
        world.removeCollisionObject(c.object);
        delete c.object;
        c.object = nullptr;
    }
    ReleaseShape(c);
}

// ---- flush: build what changed since the last step ------------------------------------------

void PhysicsWorld::Impl::Flush() {
    // Standalone colliders go first, so that Supported finds them when new bodies are built below.
    // Those that belong to a body's solids are only unmarked here, as BuildShape refreshes them
    // with their body.
    for (size_t i = 0; i < dirtyColliders.size(); ++i) {
        ColRec* c = dirtyColliders[i];
        if (c) c->queued = false;
        if (c && c->dirty && !c->inBody) RebuildCollider(*c);
    }
    dirtyColliders.clear();
    // Statics put somewhere by code wake what they meet, before new bodies take their places.
    for (const btDbvtAabbMm& box : arriveRegions) WakeSleepersIn(Grown(box, GoneMargin), -1, nullptr);
    // Regions that RebuildBody adds further down are not handled by this loop and stay listed
    // after the flush.
    arriveRegions.clear();
    // Lower bodies first, so a stack made in one frame finds its supports.
    std::sort(dirtyBodies.begin(), dirtyBodies.end(), [](BodyRec* a, BodyRec* b) {
        float ya = a ? a->tf->Position().y : 0, yb = b ? b->tf->Position().y : 0;
        return ya < yb;
    });
    for (size_t i = 0; i < dirtyBodies.size(); ++i)
        if (dirtyBodies[i]) dirtyBodies[i]->queuedAt = i;  // Forget finds them where they are now
    for (size_t i = 0; i < dirtyBodies.size(); ++i) {
        BodyRec* b = dirtyBodies[i];
        if (b) b->queued = false;
        if (b && b->dirty) RebuildBody(*b);
    }
    dirtyBodies.clear();
    // Last, when the rebuilt bodies no longer point at the shapes released above.
    FreeGraveyard();
}

}  // namespace Engine
