/*
 * Ties the engine's body and collider components to Bullet through records, and holds the rules
 * for which objects may pair. Registering a component creates its record, puts it in the lists and
 * queues it or marks its body dirty, and Flush takes up that work before a step or a query. Solid
 * colliders at or below a body join its list of solids, while triggers and colliders without a
 * body are handled on their own. The calls on bodies choose by state: pending, awake, sleeping,
 * kinematic or carried. Changes that could leave a sleeper without support record a region, which
 * the next step uses to wake its neighbours.
 */
#include "engine/physics/PhysicsWorld.h"

#include <functional>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/internal/PhysicsWorldImpl.h"

namespace Engine {

// ---- the world's implementation: set-up and pair rules -------------------------------------

PhysicsWorld::Impl::Impl() {
    filter.w = this;
    // With a callback set, Bullet's pair cache asks it in place of its own comparison of collision
    // groups and masks.
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    world.setGravity(btVector3(0, -9.81f, 0));
    // Bullet then refreshes the bounds of active objects only. Code that moves any other object
    // has to update its bounds itself, as SyncColliderFromTransform does with updateSingleAabb.
    world.setForceUpdateAllAabbs(false);
    // This is a global of Bullet, so the value holds for every Bullet world in the process.
    gDeactivationTime = RestSeconds;
    awake.reserve(1024);
    watchBodies.reserve(1024);
}

PhysicsWorld::Impl::~Impl() {
    // Components unregister on destruction; anything left (a world torn down with live
    // objects) is released here.
    for (ColRec* c : watchColliders) FreeCollider(*c);
    for (BodyRec* b : watchBodies) FreeBody(*b);
    // Shapes go after the colliders and bodies, because Bullet objects hold plain pointers to the
    // shapes they use.
    for (auto& [k, e] : shapes) delete e.shape;
    FreeGraveyard();
}

// Reduces a Bullet object to what the pair rules ask for. The user index tells which record type
// the user pointer holds, so it decides the cast.
PhysicsWorld::Impl::Side PhysicsWorld::Impl::SideOf(const btCollisionObject* o) {
    Side s;
    if (o->getUserIndex() == KindBody) {
        auto* b = static_cast<const BodyRec*>(o->getUserPointer());
        s.body = b;
        s.layer = b->rb->gameObject()->Layer();
        // A carried body counts as dynamic too, which is why ShouldPair tests `carried`
        // separately.
        s.dynamic = b->state != BodyState::Kinematic;
        s.carried = b->state == BodyState::Carried;
        s.none = b->solidCount == 0;
    } else {
        auto* c = static_cast<const ColRec*>(o->getUserPointer());
        s.body = c->body;
        s.layer = c->col->gameObject()->Layer();
        s.trigger = c->trigger;
    }
    return s;
}

bool PhysicsWorld::Impl::ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
    Side sa = SideOf(a), sb = SideOf(b);
    // A body without solid colliders meets nothing; triggers on its objects are sides of their
    // own.
    if (sa.none || sb.none) return false;
    if (sa.body && sa.body == sb.body) return false;
    if (!LayersMeet(sa.layer, sb.layer)) return false;
    // Decided before the rules on movement, so a trigger also meets kinematic and carried bodies.
    // A trigger and another collider that both lack a body never pair.
    if (sa.trigger || sb.trigger) return sa.body || sb.body;
    // Code holds a carried body: it meets only bodies that can move.
    if (sa.carried || sb.carried) return (sa.dynamic && !sa.carried) || (sb.dynamic && !sb.carried);
    // At least one side must be able to move: awake against static pairs, but kinematic against
    // static or kinematic does not.
    return sa.dynamic || sb.dynamic;
}

// ---- PhysicsWorld ------------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld() : _impl(std::make_unique<Impl>()) {}
PhysicsWorld::~PhysicsWorld() = default;

PhysicsWorld* PhysicsWorld::Current() {
    Runtime* rt = Runtime::Current();
    return rt ? &rt->GetSystem<PhysicsWorld>() : nullptr;
}

PhysicsWorld* PhysicsWorld::Find() {
    Runtime* rt = Runtime::Current();
    return rt ? rt->FindSystem<PhysicsWorld>() : nullptr;
}

// Only raises a flag. The first Simulate afterwards advances `tick` and clears it, so a frame with
// three fixed steps adds three to `stepCount` but one to `tick`. Carrying is judged by `tick`,
// that is by frames and not by steps.
void PhysicsWorld::OnFrameBegin() { _impl->frameBegan = true; }

void PhysicsWorld::OnFixedStep(float dt) { _impl->Step(dt); }

void PhysicsWorld::Settle(int steps, float dt) {
    // Simulate is called without collecting or delivering, so the next ordinary step compares its
    // pairs with those from before the settling.
    for (int i = 0; i < steps; ++i) _impl->Simulate(dt);
}

Vector3 PhysicsWorld::Gravity() const { return Gl(_impl->world.getGravity()); }

void PhysicsWorld::SetGravity(const Vector3& g) {
    _impl->world.setGravity(Bt(g));
    // Set on the bodies one by one, because sleeping bodies are out of the simulation and Bullet's
    // own pass over its world does not reach them.
    for (BodyRec* b : _impl->watchBodies)
        if (b->body && b->rb->UseGravity() && b->state != BodyState::Carried) b->body->setGravity(Bt(g));
    // A body at rest under the old gravity may not be at rest under the new one, so sleepers that
    // use gravity are woken.
    for (BodyRec* b : _impl->watchBodies)
        if (b->state == BodyState::Sleeping && b->rb->UseGravity()) _impl->EnterAwake(*b);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignoreIt) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("Physics.IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    // The pair is written into the rows of both layers, so the order of asking does not matter.
    // For layers 3 and 5, `ba` is 32 and goes into row 3, `bb` is 8 and goes into row 5.
    uint32_t ba = 1u << b, bb = 1u << a;
    _impl->ignore[a] = ignoreIt ? (_impl->ignore[a] | ba) : (_impl->ignore[a] & ~ba);
    _impl->ignore[b] = ignoreIt ? (_impl->ignore[b] | bb) : (_impl->ignore[b] & ~bb);
    // Pairs already formed are re-checked: everything re-enters the broadphase.
    for (ColRec* c : _impl->watchColliders)
        if (c->object && !c->inBody) _impl->MarkDirty(*c);
    // Sleeping bodies are left out because they are not in the broadphase, and CollectSleeperPairs
    // reads the layer rules anew at each step.
    for (BodyRec* r : _impl->watchBodies)
        if (r->state == BodyState::Awake || r->state == BodyState::Kinematic || r->state == BodyState::Carried)
            _impl->MarkDirty(*r);
}

bool PhysicsWorld::IsLayerCollisionIgnored(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !_impl->LayersMeet(a, b);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask) {
    Impl& w = *_impl;
    // Takes up queued changes first, so that colliders registered or reshaped since the last step
    // can be found.
    w.Flush();
    std::vector<Collider*> out;
    // Written as a negation so that NaN is turned away along with negative radii. Zero passes and
    // asks about a single point.
    if (!(radius >= 0)) return out;
    auto consider = [&](ColRec* c) {
        if (c && c->col->gameObject()->InLayerMask(layerMask) && c->col->OverlapsSphere(center, radius)) out.push_back(c->col);
    };
    auto considerBody = [&](const BodyRec* b) {
        for (ColRec* c = b->solids; c; c = c->nextInBody) consider(c);
    };
    // The box around the sphere picks the candidates: centre (1, 2, 3) and radius 2 give (-1, 0,
    // 1) to (3, 4, 5). The exact test follows in `consider`.
    btVector3 lo = Bt(center - Vector3(radius)), hi = Bt(center + Vector3(radius));
    struct InWorld : btBroadphaseAabbCallback {
        std::function<void(const btCollisionObject*)> fn;
        bool process(const btBroadphaseProxy* p) override {
            fn(static_cast<const btCollisionObject*>(p->m_clientObject));
            return true;
        }
    } inWorld;
    inWorld.fn = [&](const btCollisionObject* o) {
        if (o->getUserIndex() == KindCollider) consider(static_cast<ColRec*>(o->getUserPointer()));
        else considerBody(static_cast<const BodyRec*>(o->getUserPointer()));
    };
    w.broadphase.aabbTest(lo, hi, inWorld);
    // Sleeping bodies live in a tree of their own, so the broadphase search above does not find
    // them.
    if (w.sleepers.m_root) {
        struct InSleepers : btDbvt::ICollide {
            std::function<void(const BodyRec*)> fn;
            void Process(const btDbvtNode* leaf) override { fn(static_cast<const BodyRec*>(leaf->data)); }
        } inSleepers;
        inSleepers.fn = considerBody;
        w.sleepers.collideTV(w.sleepers.m_root, btDbvtAabbMm::FromMM(lo, hi), inSleepers);
    }
    // Ordering by id makes the result independent of how the trees were walked, and puts repeats
    // side by side for unique.
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->InstanceId() < b->InstanceId(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

PhysicsWorld::Stats PhysicsWorld::GetStats() const {
    Stats s;
    s.awakeBodies = static_cast<int>(_impl->awake.size());
    s.kinematicBodies = static_cast<int>(_impl->kinematic.size());
    s.carriedBodies = static_cast<int>(_impl->carried.size());
    s.sleepingBodies = _impl->sleepingCount;
    s.triggers = static_cast<int>(_impl->triggers.size());
    s.staticColliders = _impl->staticCount;
    s.triggerPairs = static_cast<int>(_impl->pairs.size());
    s.wakeUps = _impl->wakeCount;
    s.boundsPairs = _impl->pairCache.getNumOverlappingPairs();
    s.contacts = _impl->dispatcher.getNumManifolds();
    return s;
}

// ---- registration ------------------------------------------------------------------------------

namespace {
// The nearest registered body at or above `t`.
BodyRec* BodyAbove(Transform* t) {
    // The search starts at `t` itself, so a body on the collider's own object wins over one higher
    // up. A Rigidbody without a record is passed over.
    for (; t; t = t->Parent()) {
        for (auto& comp : t->gameObject()->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->Record()) return rb->Record();
    }
    return nullptr;
}

// Goes down through nested bodies as well, so callers must check which body a collider belongs to.
// `f` must not add or remove components or children while the walk runs.
template <class F>
void ForEachColliderInTree(Transform* t, F&& f) {
    for (auto& comp : t->gameObject()->Components())
        if (auto* c = dynamic_cast<Collider*>(comp.get()); c && c->Record()) f(*c);
    for (Transform* child : t->Children()) ForEachColliderInTree(child, f);
}
}  // namespace

void PhysicsWorld::RegisterBody(Rigidbody& rb) {
    if (rb.Record()) return;
    auto* b = new BodyRec();
    b->rb = &rb;
    b->tf = rb.transform();
    // The record has to be set before the colliders are visited below, because BodyAbove
    // recognises a body by it.
    rb.SetRecord(b);
    _impl->ListAdd(_impl->watchBodies, b, b->watchIndex);
    b->watch.owner = b;
    b->watch.queue = &_impl->movedBodies;
    b->tf->AddWatch(b->watch);
    _impl->Queue(b);
    // Colliders already in the world below this body now belong to it.
    ForEachColliderInTree(b->tf, [&](Collider& c) {
        // Colliders under a nearer body stay with that one. The rest register anew, which moves
        // solids from the static count into this body's list.
        if (BodyAbove(c.transform()) != b) return;
        UnregisterCollider(c);
        RegisterCollider(c);
    });
}

void PhysicsWorld::UnregisterBody(Rigidbody& rb) {
    BodyRec* b = rb.Record();
    if (!b) return;
    Impl& w = *_impl;
    // The bounds are taken while the Bullet body still exists, so that the next step can wake what
    // was resting against it.
    if (b->body && b->state != BodyState::Pending) w.wakeRegions.push_back(w.BodyAabb(*b));
    std::vector<Collider*> mine;
    ForEachColliderInTree(b->tf, [&](Collider& c) {
        // The list is made first because unregistering deletes the records that link colliders to
        // this body, and the same colliders are needed again at the end.
        if (c.Record()->body == b) mine.push_back(&c);
    });
    for (Collider* c : mine) UnregisterCollider(*c);
    // Comes after the colliders have left, since each solid that leaves marks the body dirty
    // again.
    w.Forget(b);
    w.FreeBody(*b);
    // The watch is stored inside the record, so it must be taken off the transform before the
    // record is deleted.
    b->tf->RemoveWatch(b->watch);
    w.ListRemove(w.watchBodies, b->watchIndex, &BodyRec::watchIndex);
    // Cleared before the colliders register again, or BodyAbove would hand them the body that is
    // going away.
    rb.SetRecord(nullptr);
    delete b;
    // Its colliders stay in the world: static now, or joining a body further up.
    for (Collider* c : mine)
        if (c->IsActiveAndEnabled()) RegisterCollider(*c);
}

void PhysicsWorld::RegisterCollider(Collider& col) {
    if (col.Record()) return;
    Impl& w = *_impl;
    auto* c = new ColRec();
    c->col = &col;
    c->tf = col.transform();
    c->id = col.InstanceId();
    c->trigger = col.IsTrigger();
    c->body = BodyAbove(c->tf);
    c->scale = c->tf->LossyScale();
    c->version = c->tf->WorldVersion();
    col.SetRecord(c);
    // A solid collider under a body becomes part of that body's shape. A trigger stays separate
    // even there, and keeps `body` so that it never pairs with its own body.
    if (c->body && !c->trigger) {
        c->inBody = true;
        c->shape = w.AcquireShape(*c);
        c->nextInBody = c->body->solids;
        if (c->nextInBody) c->nextInBody->prevInBody = c;
        c->body->solids = c;
        ++c->body->solidCount;
        // The body, not the collider, is marked: its shape must be rebuilt with the new part,
        // while the collider already has its own shape.
        w.MarkDirty(*c->body);
        c->dirty = false;
    } else {
        w.Queue(c);
        // Adds one for a solid collider and nothing for a trigger; UnregisterCollider takes it
        // back under the same condition.
        if (!c->body) w.staticCount += !c->trigger;
    }
    if (c->trigger) w.ListAdd(w.triggers, c, c->triggerIndex);
    // A collider on the body's own object moves with the body; others are watched.
    if (!c->body || c->body->tf != c->tf || c->trigger) {
        w.ListAdd(w.watchColliders, c, c->watchIndex);
        c->watch.owner = c;
        c->watch.queue = &w.movedColliders;
        c->tf->AddWatch(c->watch);
    }
}

void PhysicsWorld::UnregisterCollider(Collider& col) {
    ColRec* c = col.Record();
    if (!c) return;
    Impl& w = *_impl;
    if (c->inBody) {
        BodyRec& b = *c->body;
        (c->prevInBody ? c->prevInBody->nextInBody : b.solids) = c->nextInBody;
        if (c->nextInBody) c->nextInBody->prevInBody = c->prevInBody;
        c->prevInBody = c->nextInBody = nullptr;
        --b.solidCount;
        // The bounds still include the departing collider, so sleepers that leaned on it are woken
        // in the next step.
        if (b.body && b.state != BodyState::Pending) w.wakeRegions.push_back(w.BodyAabb(b));
        w.MarkDirty(b);
    } else {
        if (c->object && !c->trigger) w.wakeRegions.push_back(w.ObjectAabb(*c->object));
        if (!c->body && !c->trigger) --w.staticCount;
    }
    w.Forget(c);
    w.FreeCollider(*c);
    w.ListRemove(w.triggers, c->triggerIndex, &ColRec::triggerIndex);
    // Only watched colliders have an index of zero or more. The check is made before the collider
    // leaves the list below.
    if (c->watchIndex >= 0) c->tf->RemoveWatch(c->watch);
    w.ListRemove(w.watchColliders, c->watchIndex, &ColRec::watchIndex);
    col.SetRecord(nullptr);
    delete c;
}

void PhysicsWorld::ColliderShapeChanged(Collider& col) {
    ColRec* c = col.Record();
    if (!c) return;
    // Triggers and solids are kept in different lists and built differently, so a changed flag
    // means registering from scratch.
    if (c->trigger != col.IsTrigger()) {
        UnregisterCollider(col);
        RegisterCollider(col);
        return;
    }
    c->stale = c->inBody;  // the body still uses the old shape until it is rebuilt
    _impl->MarkDirty(*c);
}

void PhysicsWorld::BodySettingsChanged(Rigidbody& rb) {
    if (BodyRec* b = rb.Record()) {
        _impl->MarkDirty(*b);
        b->wantSleep = false;
    }
}

void PhysicsWorld::BodyDragChanged(Rigidbody&) {}  // read every step

void PhysicsWorld::BodyConstraintsChanged(Rigidbody& rb) {
    BodyRec* b = rb.Record();
    if (!b || !b->body) return;
    // Waking comes along with the new factors because a sleeper whose axis is released may have to
    // start falling.
    _impl->ApplyFactors(*b);
    _impl->Wake(*b);
}

// ---- body state --------------------------------------------------------------------------------

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody& rb) const {
    const BodyRec* b = rb.Record();
    // A body that Bullet does not simulate yet answers with the velocity stored in its component.
    if (!b || !b->body || b->state == BodyState::Pending) return rb.PendingVelocity();
    // Code moves a carried body, so its speed is the one kept in its record, not the one in
    // Bullet.
    if (b->state == BodyState::Carried) return Gl(b->carryVelocity);
    return Gl(b->body->getLinearVelocity());
}

Vector3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& rb) const {
    const BodyRec* b = rb.Record();
    if (!b || !b->body || b->state == BodyState::Pending) return rb.PendingAngularVelocity();
    if (b->state == BodyState::Carried) return Gl(b->carrySpin);
    return Gl(b->body->getAngularVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const Vector3& v) {
    BodyRec* b = rb.Record();
    if (!b || !b->body || b->state == BodyState::Pending || b->state == BodyState::Kinematic || b->state == BodyState::Carried)
        return;
    // The factor scales each axis: (3, 4, 0) with factor (1, 0, 1) becomes (3, 0, 0), so a locked
    // axis gains no speed.
    btVector3 filtered = Bt(v) * b->body->getLinearFactor();
    // Zero speed changes nothing for a sleeper, so it is not woken. This also covers a velocity
    // that lies wholly along locked axes.
    if (b->state == BodyState::Sleeping && filtered.isZero()) return;
    _impl->Wake(*b);
    b->body->setLinearVelocity(filtered);
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody& rb, const Vector3& w) {
    BodyRec* b = rb.Record();
    if (!b || !b->body || b->state == BodyState::Pending || b->state == BodyState::Kinematic || b->state == BodyState::Carried)
        return;
    btVector3 filtered = Bt(w) * b->body->getAngularFactor();
    // As with linear velocity, a spin that the factor reduces to zero leaves a sleeper asleep.
    if (b->state == BodyState::Sleeping && filtered.isZero()) return;
    _impl->Wake(*b);
    b->body->setAngularVelocity(filtered);
}

// `dv` is a change of velocity, so mass plays no part: (1, 0, 0) plus (0, 5, 0) gives (1, 5, 0)
// for a light or a heavy body, if no axis is locked.
void PhysicsWorld::AddBodyImpulse(Rigidbody& rb, const Vector3& dv) {
    BodyRec* b = rb.Record();
    if (!b || !b->body || b->state == BodyState::Kinematic || b->state == BodyState::Carried) return;
    _impl->Flush();
    _impl->Wake(*b);
    b->body->setLinearVelocity(b->body->getLinearVelocity() + Bt(dv) * b->body->getLinearFactor());
}

void PhysicsWorld::AddBodyForce(Rigidbody& rb, const Vector3& f) {
    BodyRec* b = rb.Record();
    if (!b || !b->body || b->state == BodyState::Kinematic || b->state == BodyState::Carried) return;
    _impl->Flush();
    _impl->Wake(*b);
    // Bullet gathers forces until the next step and divides by mass there: a force of 10 on mass 2
    // over 0.02 s adds 0.1 to the speed.
    b->body->applyCentralForce(Bt(f));
}

void PhysicsWorld::TeleportBody(Rigidbody& rb) {
    BodyRec* b = rb.Record();
    // Equal versions mean the transform has not changed since the body last took or wrote it.
    // Passing false marks a jump: a carried body arrives without speed, and repeated teleports do
    // not turn a body into a carried one.
    if (b && b->body && b->tf->WorldVersion() != b->version) _impl->SyncBodyFromTransform(*b, false);
}

void PhysicsWorld::SleepBody(Rigidbody& rb) {
    BodyRec* b = rb.Record();
    if (!b || b->state == BodyState::Kinematic || b->state == BodyState::Carried) return;
    // An awake body sleeps at once. A pending one only notes the wish, which WriteBack carries out
    // after a step once the body is awake.
    if (b->state == BodyState::Awake) _impl->EnterSleeping(*b);
    else if (b->state == BodyState::Pending) b->wantSleep = true;
}

void PhysicsWorld::WakeBody(Rigidbody& rb) {
    BodyRec* b = rb.Record();
    if (!b) return;
    // Cleared first, or a body that was asked to sleep while pending would still be put to sleep
    // after its step.
    b->wantSleep = false;
    _impl->Wake(*b);
}

bool PhysicsWorld::BodySleeping(const Rigidbody& rb) const {
    const BodyRec* b = rb.Record();
    // A noted wish counts as sleeping, so a pending body reads as asleep right after SleepBody.
    return b && (b->state == BodyState::Sleeping || b->wantSleep);
}

bool PhysicsWorld::BodyCarried(const Rigidbody& rb) const {
    const BodyRec* b = rb.Record();
    return b && b->state == BodyState::Carried;
}

}  // namespace Engine
