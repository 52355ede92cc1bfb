// The physics world: the step in order.
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace Engine {

void PhysicsWorld::Impl::Step(float dt) {
    Simulate(dt);
    CollectTriggerPairs();
    Deliver();
}

void PhysicsWorld::Impl::Simulate(float dt) {
    lastDt = dt;
    ++stepCount;
    bool afterUpdate = frameBegan;
    if (frameBegan) ++tick;
    frameBegan = false;
    Flush();
    SyncFromTransforms();
    PrepareCarried(afterUpdate);
    Flush();  // scale changes found by the sync
    WakeNearMovers(dt);
    sleepers.optimizeIncremental(1);
    world.stepSimulation(dt, 0, dt);
    WriteBack(dt);
}

// Only what the transforms queued since the last step (sleeping bodies left alone cost nothing);
// the bodies' own write-backs are on the queue too and are passed over by their version.
void PhysicsWorld::Impl::SyncFromTransforms() {
    for (size_t i = 0; i < movedBodies.size(); ++i) {
        TransformWatch* w = movedBodies[i];
        if (!w) continue;
        w->queued = false;
        BodyRec& b = *static_cast<BodyRec*>(w->owner);
        if (b.tf->WorldVersion() != b.version) SyncBodyFromTransform(b, true);
    }
    movedBodies.clear();
    for (size_t i = 0; i < movedColliders.size(); ++i) {
        TransformWatch* w = movedColliders[i];
        if (!w) continue;
        w->queued = false;
        ColRec& c = *static_cast<ColRec*>(w->owner);
        if (c.tf->WorldVersion() != c.version) SyncColliderFromTransform(c);
    }
    movedColliders.clear();
}

namespace {
// Rounding of a transform written back and read again is no move.
bool SamePose(const btTransform& a, const btTransform& b) {
    return (a.getOrigin() - b.getOrigin()).length2() < 1e-10f && std::abs(a.getRotation().dot(b.getRotation())) > 1.0f - 1e-7f;
}
}  // namespace

void PhysicsWorld::Impl::SyncBodyFromTransform(BodyRec& b, bool byCode) {
    b.version = b.tf->WorldVersion();
    if (!b.body || b.state == BodyState::Pending) return;
    if (b.tf->LossyScale() != b.scale) {
        b.scale = b.tf->LossyScale();
        MarkDirty(b);
    }
    btTransform pose = Pose(b.tf->Position(), b.tf->Rotation());
    bool solid = b.solidCount > 0;  // a body without colliders supports nothing
    if (b.state != BodyState::Kinematic) {
        if (SamePose(pose, b.body->getWorldTransform())) return;
        // Moved by code in two frames running (a spinning group, a hop, a train): carried.
        bool again = b.moveTick != 0 && b.moveTick + 1 >= tick;
        if (byCode) {
            if (b.state != BodyState::Carried && again) EnterCarried(b);
            if (b.state == BodyState::Carried) {
                if (solid) wakeRegions.push_back(BodyAabb(b));
                CarryTo(b, pose);
            }
            b.moveTick = tick;
            b.moveStep = stepCount;
            if (b.state == BodyState::Carried) return;
        } else if (b.state == BodyState::Carried) {
            // Its own teleport: there at once, at no speed.
            if (solid) wakeRegions.push_back(BodyAabb(b));
            b.body->setWorldTransform(pose);
            b.body->setInterpolationWorldTransform(pose);
            b.frozenPos = Gl(pose.getOrigin());
            b.moved = true;
            return;
        }
    }
    if (b.state == BodyState::Kinematic) {
        if (solid) wakeRegions.push_back(BodyAabb(b));
        b.body->setWorldTransform(pose);
        b.moved = true;
        return;
    }
    if (solid) wakeRegions.push_back(BodyAabb(b));
    b.body->setWorldTransform(pose);
    b.body->setInterpolationWorldTransform(pose);
    b.frozenPos = Gl(pose.getOrigin());
    if (b.state == BodyState::Sleeping) EnterAwake(b);
    else {
        world.updateSingleAabb(b.body);
        b.body->activate(true);
    }
    if (solid) arriveRegions.push_back(BodyAabb(b));
}

void PhysicsWorld::Impl::SyncColliderFromTransform(ColRec& c) {
    c.version = c.tf->WorldVersion();
    if (c.tf->LossyScale() != c.scale) {
        MarkDirty(c);
        if (!c.inBody) c.scale = c.tf->LossyScale();
        return;
    }
    if (c.inBody) {
        // A child collider moved relative to its body: its place in the compound changes.
        BodyRec& b = *c.body;
        if (!b.compound || c.childIndex < 0) return MarkDirty(b);
        btTransform local = b.body->getWorldTransform().inverse() * ColliderPose(c);
        const btTransform& old = b.compound->getChildTransform(c.childIndex);
        if (!(old.getOrigin() - local.getOrigin()).fuzzyZero() || !(old.getRotation() == local.getRotation()))
            b.compound->updateChildTransform(c.childIndex, local, true);
        return;
    }
    if (!c.object) return;
    if (!c.trigger) wakeRegions.push_back(ObjectAabb(*c.object));
    c.object->setWorldTransform(ColliderPose(c));
    world.updateSingleAabb(c.object);
    if (!c.trigger) arriveRegions.push_back(ObjectAabb(*c.object));
}

void PhysicsWorld::Impl::WakeNearMovers(float dt) {
    for (const btDbvtAabbMm& box : wakeRegions) WakeSleepersIn(Grown(box, GoneMargin), -1, nullptr, true);
    wakeRegions.clear();
    for (const btDbvtAabbMm& box : arriveRegions) WakeSleepersIn(Grown(box, GoneMargin), -1, nullptr);
    arriveRegions.clear();
    // Index loop: waking appends to `awake`; the newly woken are at rest and wake nobody.
    size_t n = awake.size();
    for (size_t i = 0; i < n && i < awake.size(); ++i) {
        BodyRec& b = *awake[i];
        if (b.solidCount == 0) continue;
        btVector3 v = b.body->getLinearVelocity();
        btVector3 w = b.body->getAngularVelocity();
        if (v.length2() < WakeSpeed * WakeSpeed && w.length2() < WakeSpin * WakeSpin) continue;
        float reach = v.length() * dt + WakeMargin;
        WakeSleepersIn(Grown(BodyAabb(b), reach), b.rb->gameObject()->Layer(), &b);
    }
    for (auto* list : {&kinematic, &carried})
        for (BodyRec* k : *list) {
            if (!k->moved) continue;
            k->moved = false;
            if (k->solidCount > 0) WakeSleepersIn(Grown(BodyAabb(*k), WakeMargin), k->rb->gameObject()->Layer(), k);
        }
}

void PhysicsWorld::Impl::WriteBack(float dt) {
    for (size_t i = awake.size(); i-- > 0;) {
        BodyRec& b = *awake[i];
        btRigidBody& body = *b.body;
        if (body.getActivationState() == ISLAND_SLEEPING || b.wantSleep) {
            b.wantSleep = false;
            EnterSleeping(b);
            continue;
        }
        // Drag: v *= 1 / (1 + drag * dt) per step (see Rigidbody.h). Speeds are capped, as a
        // maximum depenetration speed would: a body teleported by code into a pile (a spinning
        // group, a growing slime) must push it aside, not fling it over the walls.
        btVector3 v = body.getLinearVelocity() * (1.0f / (1.0f + b.rb->Drag() * dt));
        if (v.length2() > MaxBodySpeed * MaxBodySpeed) v *= MaxBodySpeed / v.length();
        body.setLinearVelocity(v);
        body.setAngularVelocity(body.getAngularVelocity() * (1.0f / (1.0f + b.rb->AngularDrag() * dt)));
        btTransform& t = body.getWorldTransform();
        if (int flags = b.rb->Constraints(); flags & RigidbodyConstraints::FreezePosition) {
            btVector3 o = t.getOrigin();
            if (flags & RigidbodyConstraints::FreezePositionX) o.setX(b.frozenPos.x);
            if (flags & RigidbodyConstraints::FreezePositionY) o.setY(b.frozenPos.y);
            if (flags & RigidbodyConstraints::FreezePositionZ) o.setZ(b.frozenPos.z);
            t.setOrigin(o);
        }
        b.tf->SetPositionAndRotation(Gl(t.getOrigin()), Gl(t.getRotation()));
        b.version = b.tf->WorldVersion();
    }
    // A carried body pushed aside keeps the push (its transform may be a moving group's child).
    for (BodyRec* c : carried) {
        const btTransform& t = c->body->getWorldTransform();
        if (SamePose(t, c->carryPose)) continue;
        c->carryPose = t;
        c->tf->SetPositionAndRotation(Gl(t.getOrigin()), Gl(t.getRotation()));
        c->version = c->tf->WorldVersion();
    }
}

}  // namespace Engine
