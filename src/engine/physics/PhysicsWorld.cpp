#include "engine/physics/PhysicsWorld.h"

#include <btBulletDynamicsCommon.h>
#include <BulletCollision/BroadphaseCollision/btDbvt.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <unordered_map>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/physics/Collider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace Engine {

namespace {
// Tuning of the rest handling (units/s, rad/s, units, s).
constexpr float SleepSpeed = 0.1f;     // below this (and SleepSpin) a body counts as resting
constexpr float SleepSpin = 0.1f;
constexpr float RestSeconds = 0.5f;    // resting this long (its whole island) puts a body to sleep
constexpr float WakeSpeed = 0.05f;     // a body moving faster wakes sleepers it comes near
constexpr float WakeSpin = 0.1f;
constexpr float WakeMargin = 0.05f;    // how near counts, beyond the travel of one step
constexpr float MaxBodySpeed = 20.0f;  // units per second; no dynamic body goes faster
constexpr float GoneMargin = 0.01f;    // a solid that went away wakes what touched it
constexpr float SupportGap = 0.03f;    // a new body this close above a solid starts asleep

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
Vector3 Gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
btQuaternion Bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
Quaternion Gl(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
btTransform Pose(const Vector3& p, const Quaternion& q) { return btTransform(Bt(q), Bt(p)); }

enum UserKind : int { KindCollider = 1, KindBody = 2 };

bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }
}  // namespace

// Shapes of equal size are shared: the cache key.
namespace {
struct ShapeKey {
    int kind;
    float a, b, c;
    int axis;
    bool operator==(const ShapeKey& o) const {
        return kind == o.kind && SameBits(a, o.a) && SameBits(b, o.b) && SameBits(c, o.c) && axis == o.axis;
    }
};
struct ShapeKeyHash {
    size_t operator()(const ShapeKey& k) const {
        uint32_t h[4];
        std::memcpy(&h[0], &k.a, 4);
        std::memcpy(&h[1], &k.b, 4);
        std::memcpy(&h[2], &k.c, 4);
        h[3] = static_cast<uint32_t>(k.kind * 8 + k.axis);
        size_t s = 1469598103934665603ull;
        for (uint32_t v : h) s = (s ^ v) * 1099511628211ull;
        return s;
    }
};
struct ShapeEntry {
    btCollisionShape* shape;
    int refs;
};

}  // namespace

namespace PhysicsDetail {

enum class BodyState : uint8_t { Pending, Awake, Sleeping, Kinematic };

struct BodyRec;

struct ColRec {
    Collider* col = nullptr;
    Transform* tf = nullptr;
    BodyRec* body = nullptr;          // attached body (solids and triggers alike)
    ColRec* nextInBody = nullptr;     // the body's list of solid colliders
    btCollisionObject* object = nullptr;  // own object: static solids and all triggers
    btCollisionShape* shape = nullptr;
    btTriangleMesh* triangles = nullptr;  // owned mesh data (mesh colliders)
    bool cachedShape = false;
    ShapeKey key{};                   // of a cached shape
    bool trigger = false;
    bool dirty = true;
    bool inBody = false;              // part of its body's shape
    bool stale = false;               // size or centre changed: new shape at the next rebuild
    int childIndex = -1;              // index in the body's compound
    int watchIndex = -1;
    int triggerIndex = -1;
    uint32_t version = 0;
    Vector3 scale{1.0f};
    uint64_t id = 0;
};

struct BodyRec {
    Rigidbody* rb = nullptr;
    Transform* tf = nullptr;
    btRigidBody* body = nullptr;
    btCompoundShape* compound = nullptr;
    ColRec* solids = nullptr;
    int solidCount = 0;
    BodyState state = BodyState::Pending;
    btDbvtNode* leaf = nullptr;
    int listIndex = -1;   // in awake or kinematic list
    int watchIndex = -1;
    uint32_t version = 0;
    Vector3 frozenPos{0.0f};
    Vector3 scale{1.0f};
    bool dirty = true;
    bool moved = false;   // kinematic moved by code since the last step
    bool wantSleep = false;
};

}  // namespace PhysicsDetail

using PhysicsDetail::BodyRec;
using PhysicsDetail::BodyState;
using PhysicsDetail::ColRec;

namespace {
ShapeKey KeyOf(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: return {0, s.halfExtents.x, s.halfExtents.y, s.halfExtents.z, 0};
        case ColliderShape::Kind::Sphere: return {1, s.radius, 0, 0, 0};
        case ColliderShape::Kind::Capsule: return {2, s.radius, s.height, 0, s.axis};
        default: return {3, 0, 0, 0, 0};
    }
}

btCollisionShape* MakePrimitive(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: return new btBoxShape(Bt(glm::max(s.halfExtents, Vector3(1e-4f))));
        case ColliderShape::Kind::Sphere: return new btSphereShape(std::max(s.radius, 1e-4f));
        case ColliderShape::Kind::Capsule:
            if (s.axis == 0) return new btCapsuleShapeX(std::max(s.radius, 1e-4f), s.height);
            if (s.axis == 2) return new btCapsuleShapeZ(std::max(s.radius, 1e-4f), s.height);
            return new btCapsuleShape(std::max(s.radius, 1e-4f), s.height);
        default: return nullptr;
    }
}
}  // namespace

// ---- the world ----------------------------------------------------------------------------

struct PhysicsWorld::Impl {
    struct Filter : btOverlapFilterCallback {
        Impl* w = nullptr;
        bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
            return w->ShouldPair(static_cast<btCollisionObject*>(p0->m_clientObject),
                                 static_cast<btCollisionObject*>(p1->m_clientObject));
        }
    };
    struct Pair {
        uint64_t ka, kb;
        Ref<Collider> a, b;
        Ref<GameObject> bodyA, bodyB;  // the bodies' objects when they differ from the colliders'
        bool operator<(const Pair& o) const { return ka != o.ka ? ka < o.ka : kb < o.kb; }
    };

    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    btDiscreteDynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
    btDbvt sleepers;  // sleeping dynamic bodies: out of the simulation, found by bounds
    btEmptyShape emptyShape;

    std::unordered_map<ShapeKey, ShapeEntry, ShapeKeyHash> shapes;
    struct Grave {
        btCollisionShape* shape;
        btTriangleMesh* triangles;
    };
    std::vector<Grave> graveyard;
    std::vector<BodyRec*> awake, kinematic, watchBodies;
    std::vector<ColRec*> watchColliders, triggers;
    std::vector<BodyRec*> dirtyBodies;
    std::vector<ColRec*> dirtyColliders;
    std::vector<btDbvtAabbMm> wakeRegions;    // where a solid went away (wakes what lay on it)
    std::vector<btDbvtAabbMm> arriveRegions;  // where code put a solid (wakes all it meets)
    std::vector<Pair> pairs, current;
    std::vector<BodyRec*> scratchBodies;
    uint32_t ignore[32] = {};  // bit b of ignore[a]: layers a and b do not interact
    float lastDt = 0.02f;
    int staticCount = 0;
    uint64_t wakeCount = 0;

    Impl() {
        filter.w = this;
        broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
        world.setGravity(btVector3(0, -9.81f, 0));
        world.setForceUpdateAllAabbs(false);
        gDeactivationTime = RestSeconds;
        awake.reserve(1024);
        watchBodies.reserve(1024);
    }

    ~Impl() {
        // Components unregister on destruction; anything left (a world torn down with live
        // objects) is released here.
        for (ColRec* c : watchColliders) FreeCollider(*c);
        for (BodyRec* b : watchBodies) FreeBody(*b);
        for (auto& [k, e] : shapes) delete e.shape;
        FreeGraveyard();
    }

    // --- pair rules -------------------------------------------------------------------------

    struct Side {
        int layer = 0;
        const BodyRec* body = nullptr;
        bool trigger = false, dynamic = false, none = false;
    };

    static Side SideOf(const btCollisionObject* o) {
        Side s;
        if (o->getUserIndex() == KindBody) {
            auto* b = static_cast<const BodyRec*>(o->getUserPointer());
            s.body = b;
            s.layer = b->rb->gameObject()->Layer();
            s.dynamic = b->state != BodyState::Kinematic;
            s.none = b->solidCount == 0;
        } else {
            auto* c = static_cast<const ColRec*>(o->getUserPointer());
            s.body = c->body;
            s.layer = c->col->gameObject()->Layer();
            s.trigger = c->trigger;
        }
        return s;
    }

    bool LayersMeet(int a, int b) const { return !((ignore[a] >> b) & 1u); }

    bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const {
        Side sa = SideOf(a), sb = SideOf(b);
        if (sa.none || sb.none) return false;
        if (sa.body && sa.body == sb.body) return false;
        if (!LayersMeet(sa.layer, sb.layer)) return false;
        if (sa.trigger || sb.trigger) return sa.body || sb.body;
        return sa.dynamic || sb.dynamic;
    }

    // --- shapes -----------------------------------------------------------------------------

    btCollisionShape* AcquireShape(ColRec& c) {
        ColliderShape s = c.col->Shape();
        if (s.kind == ColliderShape::Kind::Mesh) return MakeMesh(c, s);
        ShapeKey key = KeyOf(s);
        auto it = shapes.find(key);
        if (it == shapes.end()) it = shapes.emplace(key, ShapeEntry{MakePrimitive(s), 0}).first;
        ++it->second.refs;
        c.cachedShape = true;
        c.key = key;
        return it->second.shape;
    }

    btCollisionShape* MakeMesh(ColRec& c, const ColliderShape& s) {
        auto& mesh = static_cast<MeshCollider&>(*c.col);
        c.cachedShape = false;
        const auto& v = mesh.Vertices();
        const auto& idx = mesh.Indices();
        if (c.body || mesh.Convex()) {
            auto* hull = new btConvexHullShape();
            for (const Vector3& p : v) hull->addPoint(Bt(p * s.scale), false);
            hull->recalcLocalAabb();
            return hull;
        }
        c.triangles = new btTriangleMesh();
        for (size_t i = 0; i + 2 < idx.size(); i += 3)
            c.triangles->addTriangle(Bt(v[idx[i]] * s.scale), Bt(v[idx[i + 1]] * s.scale), Bt(v[idx[i + 2]] * s.scale));
        return new btBvhTriangleMeshShape(c.triangles, true);
    }

    // Unused shapes are freed at the end of the next flush: until then a body that is about
    // to be rebuilt may still point at them.
    void ReleaseShape(ColRec& c) {
        if (!c.shape) return;
        if (!c.cachedShape) {
            graveyard.push_back({c.shape, c.triangles});
        } else if (auto it = shapes.find(c.key); it != shapes.end() && --it->second.refs == 0) {
            graveyard.push_back({it->second.shape, nullptr});
            shapes.erase(it);
        }
        c.shape = nullptr;
        c.triangles = nullptr;
        c.cachedShape = false;
    }

    void FreeGraveyard() {
        for (auto& g : graveyard) {
            delete g.shape;
            delete g.triangles;
        }
        graveyard.clear();
    }

    // The collider's pose in world units: position of its centre, object rotation.
    static btTransform ColliderPose(const ColRec& c) {
        return Pose(c.col->WorldCenter(), c.tf->Rotation());
    }

    // --- lists ------------------------------------------------------------------------------

    template <class T>
    static void ListAdd(std::vector<T*>& list, T* item, int& index) {
        index = static_cast<int>(list.size());
        list.push_back(item);
    }
    template <class T>
    static void ListRemove(std::vector<T*>& list, int& index, int T::*field) {
        if (index < 0) return;
        T* last = list.back();
        list[static_cast<size_t>(index)] = last;
        last->*field = index;
        list.pop_back();
        index = -1;
    }

    void MarkDirty(BodyRec& b) {
        if (!b.dirty) {
            b.dirty = true;
            dirtyBodies.push_back(&b);
        }
    }
    void MarkDirty(ColRec& c) {
        if (c.inBody) {
            MarkDirty(*c.body);
            return;
        }
        if (!c.dirty) {
            c.dirty = true;
            dirtyColliders.push_back(&c);
        }
    }

    // --- bodies: states -----------------------------------------------------------------------

    btDbvtAabbMm BodyAabb(const BodyRec& b) const {
        btVector3 mn, mx;
        b.body->getCollisionShape()->getAabb(b.body->getWorldTransform(), mn, mx);
        return btDbvtAabbMm::FromMM(mn, mx);
    }

    void LeaveCurrentState(BodyRec& b) {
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

    void EnterAwake(BodyRec& b) {
        if (b.state == BodyState::Sleeping) ++wakeCount;
        LeaveCurrentState(b);
        b.state = BodyState::Awake;  // before adding: the pair filter reads it
        world.addRigidBody(b.body);
        b.body->activate(true);
        ListAdd(awake, &b, b.listIndex);
    }

    void EnterKinematic(BodyRec& b) {
        LeaveCurrentState(b);
        b.state = BodyState::Kinematic;
        world.addRigidBody(b.body);
        b.body->setActivationState(DISABLE_DEACTIVATION);
        ListAdd(kinematic, &b, b.listIndex);
    }

    void EnterSleeping(BodyRec& b) {
        LeaveCurrentState(b);
        b.body->setLinearVelocity(btVector3(0, 0, 0));
        b.body->setAngularVelocity(btVector3(0, 0, 0));
        b.body->clearForces();
        b.leaf = sleepers.insert(BodyAabb(b), &b);
        b.state = BodyState::Sleeping;
    }

    void Wake(BodyRec& b) {
        if (b.state == BodyState::Sleeping) EnterAwake(b);
        else if (b.state == BodyState::Awake) b.body->activate(true);
    }

    // Wakes the sleepers whose bounds meet `box` (and whose layers meet `layer`, -1: any).
    // `onlyAbove`: only those reaching above the box's bottom plus GoneMargin, which may have
    // rested on what was there (neighbours on the same floor stay asleep).
    void WakeSleepersIn(const btDbvtAabbMm& box, int layer, const BodyRec* except, bool onlyAbove = false) {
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

    static btDbvtAabbMm Grown(const btDbvtAabbMm& box, float by) {
        return btDbvtAabbMm::FromMM(box.Mins() - btVector3(by, by, by), box.Maxs() + btVector3(by, by, by));
    }

    // A new body with no velocity starts asleep when a solid is right under it.
    bool Supported(const BodyRec& b) {
        btDbvtAabbMm box = BodyAabb(b);
        btVector3 mn = box.Mins(), mx = box.Maxs();
        btVector3 inset = (mx - mn) * 0.25f;
        btVector3 lo(mn.x() + inset.x(), mn.y() - SupportGap, mn.z() + inset.z());
        btVector3 hi(mx.x() - inset.x(), mn.y() + SupportGap, mx.z() - inset.z());
        int layer = b.rb->gameObject()->Layer();
        struct InWorld : btBroadphaseAabbCallback {
            const Impl* w; const BodyRec* self; int layer; bool found = false;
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
            const Impl* w; int layer; bool found = false;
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

    // --- bodies: building ---------------------------------------------------------------------

    void CreateBody(BodyRec& b) {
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
    void RefreshShape(ColRec& c) {
        Vector3 scale = c.tf->LossyScale();
        if (c.shape && scale == c.scale && !c.stale) return;
        c.stale = false;
        ReleaseShape(c);
        c.scale = scale;
        c.shape = AcquireShape(c);
    }

    void BuildShape(BodyRec& b) {
        for (ColRec* c = b.solids; c; c = c->nextInBody) RefreshShape(*c);
        delete b.compound;
        b.compound = nullptr;
        ColRec* only = b.solids;
        btCollisionShape* shape = &emptyShape;
        if (b.solidCount == 1 && only->tf == b.tf && only->col->Center() == Vector3(0.0f)) {
            shape = only->shape;
            only->childIndex = -1;
        } else if (b.solidCount > 0) {
            b.compound = new btCompoundShape(true, b.solidCount);
            btTransform inv = b.body->getWorldTransform().inverse();
            int i = 0;
            for (ColRec* c = b.solids; c; c = c->nextInBody, ++i) {
                c->childIndex = i;
                b.compound->addChildShape(inv * ColliderPose(*c), c->shape);
            }
            shape = b.compound;
        }
        b.body->setCollisionShape(shape);
    }

    void ApplyMass(BodyRec& b) {
        Rigidbody& rb = *b.rb;
        int flags = b.body->getCollisionFlags() & ~(btCollisionObject::CF_KINEMATIC_OBJECT | btCollisionObject::CF_STATIC_OBJECT);
        if (rb.IsKinematic()) {
            b.body->setCollisionFlags(flags | btCollisionObject::CF_KINEMATIC_OBJECT);
            b.body->setMassProps(0, btVector3(0, 0, 0));
        } else {
            b.body->setCollisionFlags(flags);
            btVector3 inertia(0, 0, 0);
            if (b.solidCount > 0) b.body->getCollisionShape()->calculateLocalInertia(rb.Mass(), inertia);
            b.body->setMassProps(rb.Mass(), inertia);
        }
        b.body->updateInertiaTensor();
        ApplyGravity(b);
        ApplyFactors(b);
    }

    void ApplyGravity(BodyRec& b) {
        int f = b.body->getFlags();
        if (b.rb->UseGravity()) {
            b.body->setFlags(f & ~BT_DISABLE_WORLD_GRAVITY);
            b.body->setGravity(world.getGravity());
        } else {
            b.body->setFlags(f | BT_DISABLE_WORLD_GRAVITY);
            b.body->setGravity(btVector3(0, 0, 0));
        }
    }

    void ApplyFactors(BodyRec& b) {
        int flags = b.rb->Constraints();
        b.body->setLinearFactor(Bt(Rigidbody::LinearFactor(flags)));
        b.body->setAngularFactor(Bt(Rigidbody::AngularFactor(flags)));
        b.frozenPos = Gl(b.body->getWorldTransform().getOrigin());
        b.body->setLinearVelocity(b.body->getLinearVelocity() * b.body->getLinearFactor());
        b.body->setAngularVelocity(b.body->getAngularVelocity() * b.body->getAngularFactor());
    }

    void RebuildBody(BodyRec& b) {
        b.dirty = false;
        bool isNew = b.state == BodyState::Pending;
        BodyState was = b.state;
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
            if (b.wantSleep || (still && b.solidCount > 0 && Supported(b))) {
                b.wantSleep = false;
                return EnterSleeping(b);
            }
            return EnterAwake(b);
        }
        if (b.solidCount > 0) arriveRegions.push_back(BodyAabb(b));  // it may have grown
        if (was == BodyState::Sleeping && b.wantSleep) return EnterSleeping(b);
        EnterAwake(b);
    }

    void FreeBody(BodyRec& b) {
        if (b.body) {
            LeaveCurrentState(b);
            delete b.body;
        }
        delete b.compound;
        b.body = nullptr;
        b.compound = nullptr;
    }

    // --- standalone colliders (static solids, triggers) ----------------------------------------

    void RebuildCollider(ColRec& c) {
        c.dirty = false;
        if (c.object) {
            world.removeCollisionObject(c.object);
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

    static btDbvtAabbMm ObjectAabb(const btCollisionObject& o) {
        btVector3 mn, mx;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
        return btDbvtAabbMm::FromMM(mn, mx);
    }

    void FreeCollider(ColRec& c) {
        if (c.object) {
            world.removeCollisionObject(c.object);
            delete c.object;
            c.object = nullptr;
        }
        ReleaseShape(c);
    }

    // --- flush: build what changed since the last step ------------------------------------------

    void Flush() {
        for (size_t i = 0; i < dirtyColliders.size(); ++i) {
            ColRec* c = dirtyColliders[i];
            if (c && c->dirty && !c->inBody) RebuildCollider(*c);
        }
        dirtyColliders.clear();
        // Statics put somewhere by code wake what they meet, before new bodies take their places.
        for (const btDbvtAabbMm& box : arriveRegions) WakeSleepersIn(Grown(box, GoneMargin), -1, nullptr);
        arriveRegions.clear();
        // Lower bodies first, so a stack made in one frame finds its supports.
        std::sort(dirtyBodies.begin(), dirtyBodies.end(), [](BodyRec* a, BodyRec* b) {
            float ya = a ? a->tf->Position().y : 0, yb = b ? b->tf->Position().y : 0;
            return ya < yb;
        });
        for (size_t i = 0; i < dirtyBodies.size(); ++i) {
            BodyRec* b = dirtyBodies[i];
            if (b && b->dirty) RebuildBody(*b);
        }
        dirtyBodies.clear();
        FreeGraveyard();
    }

    void Forget(BodyRec* b) { std::replace(dirtyBodies.begin(), dirtyBodies.end(), b, static_cast<BodyRec*>(nullptr)); }
    void Forget(ColRec* c) { std::replace(dirtyColliders.begin(), dirtyColliders.end(), c, static_cast<ColRec*>(nullptr)); }

    // --- the step -----------------------------------------------------------------------------

    void Step(float dt);
    void SyncFromTransforms();
    void SyncBodyFromTransform(BodyRec& b);
    void SyncColliderFromTransform(ColRec& c);
    void WakeNearMovers(float dt);
    void WriteBack(float dt);
    void CollectTriggerPairs();
    void CollectSleeperPairs(ColRec& trigger);
    void AddPair(ColRec* a, ColRec* b);
    void Deliver();
    ColRec* SolidAt(const BodyRec& b, int childIndex) const;
};

// ---- the step in order -----------------------------------------------------------------------

void PhysicsWorld::Impl::Step(float dt) {
    lastDt = dt;
    Flush();
    SyncFromTransforms();
    Flush();  // scale changes found by the sync
    WakeNearMovers(dt);
    sleepers.optimizeIncremental(1);
    world.stepSimulation(dt, 0, dt);
    WriteBack(dt);
    CollectTriggerPairs();
    Deliver();
}

void PhysicsWorld::Impl::SyncFromTransforms() {
    for (size_t i = 0; i < watchBodies.size(); ++i) {
        BodyRec& b = *watchBodies[i];
        if (b.tf->WorldVersion() != b.version) SyncBodyFromTransform(b);
    }
    for (size_t i = 0; i < watchColliders.size(); ++i) {
        ColRec& c = *watchColliders[i];
        if (c.tf->WorldVersion() != c.version) SyncColliderFromTransform(c);
    }
}

void PhysicsWorld::Impl::SyncBodyFromTransform(BodyRec& b) {
    b.version = b.tf->WorldVersion();
    if (!b.body || b.state == BodyState::Pending) return;
    if (b.tf->LossyScale() != b.scale) {
        b.scale = b.tf->LossyScale();
        MarkDirty(b);
    }
    btTransform pose = Pose(b.tf->Position(), b.tf->Rotation());
    bool solid = b.solidCount > 0;  // a body without colliders supports nothing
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
    for (BodyRec* k : kinematic) {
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
}

// ---- triggers --------------------------------------------------------------------------------

ColRec* PhysicsWorld::Impl::SolidAt(const BodyRec& b, int childIndex) const {
    if (!b.compound) return b.solids;
    for (ColRec* c = b.solids; c; c = c->nextInBody)
        if (c->childIndex == childIndex) return c;
    return nullptr;
}

void PhysicsWorld::Impl::AddPair(ColRec* a, ColRec* b) {
    if (!a || !b || a == b) return;
    if (a->id > b->id) std::swap(a, b);
    Pair p{a->id, b->id, Ref<Collider>(a->col), Ref<Collider>(b->col), {}, {}};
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
        bool t0 = o0->getUserIndex() == KindCollider && static_cast<const ColRec*>(o0->getUserPointer())->trigger;
        bool t1 = o1->getUserIndex() == KindCollider && static_cast<const ColRec*>(o1->getUserPointer())->trigger;
        if (!t0 && !t1) continue;
        for (int p = 0; p < m->getNumContacts(); ++p) {
            const btManifoldPoint& pt = m->getContactPoint(p);
            if (pt.getDistance() > 0) continue;
            auto side = [&](const btCollisionObject* o, int index) -> ColRec* {
                if (o->getUserIndex() == KindCollider) return static_cast<ColRec*>(o->getUserPointer());
                return SolidAt(*static_cast<const BodyRec*>(o->getUserPointer()), index);
            };
            AddPair(side(o0, pt.m_index0), side(o1, pt.m_index1));
        }
    }
    for (ColRec* t : triggers) CollectSleeperPairs(*t);
    std::sort(current.begin(), current.end());
    current.erase(std::unique(current.begin(), current.end(),
                              [](const Pair& x, const Pair& y) { return x.ka == y.ka && x.kb == y.kb; }),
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
        if (b == t.body || !LayersMeet(layer, b->rb->gameObject()->Layer())) continue;
        if (sphere) {
            Vector3 c = sphere->WorldCenter();
            float r = sphere->WorldRadius();
            for (ColRec* s = b->solids; s; s = s->nextInBody)
                if (s->col->OverlapsSphere(c, r)) AddPair(&t, s);
            continue;
        }
        struct Hits : btCollisionWorld::ContactResultCallback {
            const Impl* w; const BodyRec* body; std::vector<ColRec*> found;
            btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int index0,
                                     const btCollisionObjectWrapper* w1, int, int index1) override {
                (void)w1;
                // Bullet may hand the pair back in either order: the body's side has the child index.
                int index = w0->getCollisionObject() == body->body ? index0 : index1;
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
            std::string who = keep ? "'" + g->Name() + "'" : std::string("a destroyed object");
            Log::Error(std::string("Exception in ") + what + " of " + who + ": " + e.what());
        }
    }
}

// Both sides hear it; a body's object hears it too when the collider sits on a child.
void DeliverPair(const Ref<Collider>& a, const Ref<Collider>& b, const Ref<GameObject>& bodyA,
                 const Ref<GameObject>& bodyB, uint32_t hook, const char* what,
                 void (Component::*fn)(Collider&)) {
    auto send = [&](GameObject* to, const Ref<Collider>& other) {
        if (!to || !other || !to->IsAlive()) return;
        DeliverTo(to, hook, what, [&](Component& c) {
            if (Collider* o = other.Get()) (c.*fn)(*o);
        });
    };
    if (a && b) send(a->gameObject(), b);
    if (a && b) send(bodyA.Get(), b);
    if (a && b) send(b->gameObject(), a);
    if (a && b) send(bodyB.Get(), a);
}
}  // namespace

void PhysicsWorld::Impl::Deliver() {
    std::vector<Pair> before;
    before.swap(pairs);
    pairs = current;
    std::vector<const Pair*> entered, stayed, exited;
    size_t i = 0, j = 0;
    while (i < before.size() || j < pairs.size()) {
        if (j == pairs.size() || (i < before.size() && before[i] < pairs[j])) exited.push_back(&before[i++]);
        else if (i == before.size() || pairs[j] < before[i]) entered.push_back(&pairs[j++]);
        else { stayed.push_back(&pairs[j]); ++i; ++j; }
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

void PhysicsWorld::OnFixedStep(float dt) { _impl->Step(dt); }

void PhysicsWorld::Settle(int steps, float dt) {
    Impl& w = *_impl;
    for (int i = 0; i < steps; ++i) {
        w.lastDt = dt;
        w.Flush();
        w.SyncFromTransforms();
        w.Flush();
        w.WakeNearMovers(dt);
        w.sleepers.optimizeIncremental(1);
        w.world.stepSimulation(dt, 0, dt);
        w.WriteBack(dt);
    }
}

Vector3 PhysicsWorld::Gravity() const { return Gl(_impl->world.getGravity()); }

void PhysicsWorld::SetGravity(const Vector3& g) {
    _impl->world.setGravity(Bt(g));
    for (BodyRec* b : _impl->watchBodies)
        if (b->body && b->rb->UseGravity()) b->body->setGravity(Bt(g));
    for (BodyRec* b : _impl->watchBodies)
        if (b->state == BodyState::Sleeping && b->rb->UseGravity()) _impl->EnterAwake(*b);
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignoreIt) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
        Log::Error("Physics.IgnoreLayerCollision: layers must be 0..31, got " + std::to_string(a) + " and " + std::to_string(b));
        return;
    }
    uint32_t ba = 1u << b, bb = 1u << a;
    _impl->ignore[a] = ignoreIt ? (_impl->ignore[a] | ba) : (_impl->ignore[a] & ~ba);
    _impl->ignore[b] = ignoreIt ? (_impl->ignore[b] | bb) : (_impl->ignore[b] & ~bb);
    // Pairs already formed are re-checked: everything re-enters the broadphase.
    for (ColRec* c : _impl->watchColliders)
        if (c->object && !c->inBody) _impl->MarkDirty(*c);
    for (BodyRec* r : _impl->watchBodies)
        if (r->state == BodyState::Awake || r->state == BodyState::Kinematic) _impl->MarkDirty(*r);
}

bool PhysicsWorld::IsLayerCollisionIgnored(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return !_impl->LayersMeet(a, b);
}

std::vector<Collider*> PhysicsWorld::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask) {
    Impl& w = *_impl;
    w.Flush();
    std::vector<Collider*> out;
    if (!(radius >= 0)) return out;
    auto consider = [&](ColRec* c) {
        if (c && c->col->gameObject()->InLayerMask(layerMask) && c->col->OverlapsSphere(center, radius))
            out.push_back(c->col);
    };
    auto considerBody = [&](const BodyRec* b) {
        for (ColRec* c = b->solids; c; c = c->nextInBody) consider(c);
    };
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
    if (w.sleepers.m_root) {
        struct InSleepers : btDbvt::ICollide {
            std::function<void(const BodyRec*)> fn;
            void Process(const btDbvtNode* leaf) override { fn(static_cast<const BodyRec*>(leaf->data)); }
        } inSleepers;
        inSleepers.fn = considerBody;
        w.sleepers.collideTV(w.sleepers.m_root, btDbvtAabbMm::FromMM(lo, hi), inSleepers);
    }
    std::sort(out.begin(), out.end(), [](Collider* a, Collider* b) { return a->InstanceId() < b->InstanceId(); });
    out.erase(std::unique(out.begin(), out.end()), out.end());
    return out;
}

PhysicsWorld::Stats PhysicsWorld::GetStats() const {
    Stats s;
    s.awakeBodies = static_cast<int>(_impl->awake.size());
    s.kinematicBodies = static_cast<int>(_impl->kinematic.size());
    for (BodyRec* b : _impl->watchBodies) s.sleepingBodies += b->state == BodyState::Sleeping;
    s.triggers = static_cast<int>(_impl->triggers.size());
    s.staticColliders = _impl->staticCount;
    s.triggerPairs = static_cast<int>(_impl->pairs.size());
    s.wakeUps = _impl->wakeCount;
    return s;
}

// ---- registration ------------------------------------------------------------------------------

namespace {
// The nearest registered body at or above `t`.
BodyRec* BodyAbove(Transform* t) {
    for (; t; t = t->Parent()) {
        for (auto& comp : t->gameObject()->Components())
            if (auto* rb = dynamic_cast<Rigidbody*>(comp.get()); rb && rb->Record()) return rb->Record();
    }
    return nullptr;
}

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
    rb.SetRecord(b);
    _impl->ListAdd(_impl->watchBodies, b, b->watchIndex);
    _impl->dirtyBodies.push_back(b);
    // Colliders already in the world below this body now belong to it.
    ForEachColliderInTree(b->tf, [&](Collider& c) {
        if (BodyAbove(c.transform()) != b) return;
        UnregisterCollider(c);
        RegisterCollider(c);
    });
}

void PhysicsWorld::UnregisterBody(Rigidbody& rb) {
    BodyRec* b = rb.Record();
    if (!b) return;
    Impl& w = *_impl;
    if (b->body && b->state != BodyState::Pending) w.wakeRegions.push_back(w.BodyAabb(*b));
    std::vector<Collider*> mine;
    ForEachColliderInTree(b->tf, [&](Collider& c) {
        if (c.Record()->body == b) mine.push_back(&c);
    });
    for (Collider* c : mine) UnregisterCollider(*c);
    w.Forget(b);
    w.FreeBody(*b);
    w.ListRemove(w.watchBodies, b->watchIndex, &BodyRec::watchIndex);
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
    if (c->body && !c->trigger) {
        c->inBody = true;
        c->shape = w.AcquireShape(*c);
        c->nextInBody = c->body->solids;
        c->body->solids = c;
        ++c->body->solidCount;
        w.MarkDirty(*c->body);
        c->dirty = false;
    } else {
        w.dirtyColliders.push_back(c);
        if (!c->body) w.staticCount += !c->trigger;
    }
    if (c->trigger) w.ListAdd(w.triggers, c, c->triggerIndex);
    // A collider on the body's own object moves with the body; others are watched.
    if (!c->body || c->body->tf != c->tf || c->trigger) w.ListAdd(w.watchColliders, c, c->watchIndex);
}

void PhysicsWorld::UnregisterCollider(Collider& col) {
    ColRec* c = col.Record();
    if (!c) return;
    Impl& w = *_impl;
    if (c->inBody) {
        BodyRec& b = *c->body;
        for (ColRec** link = &b.solids; *link; link = &(*link)->nextInBody)
            if (*link == c) {
                *link = c->nextInBody;
                break;
            }
        --b.solidCount;
        if (b.body && b.state != BodyState::Pending) w.wakeRegions.push_back(w.BodyAabb(b));
        w.MarkDirty(b);
    } else {
        if (c->object && !c->trigger) w.wakeRegions.push_back(w.ObjectAabb(*c->object));
        if (!c->body && !c->trigger) --w.staticCount;
    }
    w.Forget(c);
    w.FreeCollider(*c);
    w.ListRemove(w.triggers, c->triggerIndex, &ColRec::triggerIndex);
    w.ListRemove(w.watchColliders, c->watchIndex, &ColRec::watchIndex);
    col.SetRecord(nullptr);
    delete c;
}

void PhysicsWorld::ColliderShapeChanged(Collider& col) {
    ColRec* c = col.Record();
    if (!c) return;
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
    _impl->ApplyFactors(*b);
    _impl->Wake(*b);
}

// ---- body state --------------------------------------------------------------------------------

Vector3 PhysicsWorld::BodyVelocity(const Rigidbody& rb) const {
    const BodyRec* b = rb.Record();
    if (!b || !b->body || b->state == BodyState::Pending) return rb.PendingVelocity();
    return Gl(b->body->getLinearVelocity());
}

Vector3 PhysicsWorld::BodyAngularVelocity(const Rigidbody& rb) const {
    const BodyRec* b = rb.Record();
    if (!b || !b->body || b->state == BodyState::Pending) return rb.PendingAngularVelocity();
    return Gl(b->body->getAngularVelocity());
}

void PhysicsWorld::SetBodyVelocity(Rigidbody& rb, const Vector3& v) {
    BodyRec* b = rb.Record();
    if (!b || !b->body || b->state == BodyState::Pending || b->state == BodyState::Kinematic) return;
    btVector3 filtered = Bt(v) * b->body->getLinearFactor();
    if (b->state == BodyState::Sleeping && filtered.isZero()) return;
    _impl->Wake(*b);
    b->body->setLinearVelocity(filtered);
}

void PhysicsWorld::SetBodyAngularVelocity(Rigidbody& rb, const Vector3& w) {
    BodyRec* b = rb.Record();
    if (!b || !b->body || b->state == BodyState::Pending || b->state == BodyState::Kinematic) return;
    btVector3 filtered = Bt(w) * b->body->getAngularFactor();
    if (b->state == BodyState::Sleeping && filtered.isZero()) return;
    _impl->Wake(*b);
    b->body->setAngularVelocity(filtered);
}

void PhysicsWorld::AddBodyImpulse(Rigidbody& rb, const Vector3& dv) {
    BodyRec* b = rb.Record();
    if (!b || !b->body || b->state == BodyState::Kinematic) return;
    _impl->Flush();
    _impl->Wake(*b);
    b->body->setLinearVelocity(b->body->getLinearVelocity() + Bt(dv) * b->body->getLinearFactor());
}

void PhysicsWorld::AddBodyForce(Rigidbody& rb, const Vector3& f) {
    BodyRec* b = rb.Record();
    if (!b || !b->body || b->state == BodyState::Kinematic) return;
    _impl->Flush();
    _impl->Wake(*b);
    b->body->applyCentralForce(Bt(f));
}

void PhysicsWorld::TeleportBody(Rigidbody& rb) {
    BodyRec* b = rb.Record();
    if (b && b->body && b->tf->WorldVersion() != b->version) _impl->SyncBodyFromTransform(*b);
}

void PhysicsWorld::SleepBody(Rigidbody& rb) {
    BodyRec* b = rb.Record();
    if (!b || b->state == BodyState::Kinematic) return;
    if (b->state == BodyState::Awake) _impl->EnterSleeping(*b);
    else if (b->state == BodyState::Pending) b->wantSleep = true;
}

void PhysicsWorld::WakeBody(Rigidbody& rb) {
    BodyRec* b = rb.Record();
    if (!b) return;
    b->wantSleep = false;
    _impl->Wake(*b);
}

bool PhysicsWorld::BodySleeping(const Rigidbody& rb) const {
    const BodyRec* b = rb.Record();
    return b && (b->state == BodyState::Sleeping || b->wantSleep);
}

}  // namespace Engine
