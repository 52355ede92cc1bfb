#pragma once
// The physics world's records and implementation, shared by the PhysicsWorld*.cpp files of this
// module; nothing outside src/engine/physics includes it (the layers test checks).
#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/internal/DynamicsWorld.h"
#include "engine/physics/internal/PairCache.h"

namespace Engine {
namespace PhysicsDetail {

// Tuning of the rest handling (units/s, rad/s, units, s).
inline constexpr float SleepSpeed = 0.1f;  // below this (and SleepSpin) a body counts as resting
inline constexpr float SleepSpin = 0.1f;
inline constexpr float RestSeconds = 0.5f;  // resting this long (its whole island) puts a body to sleep
inline constexpr float WakeSpeed = 0.05f;   // a body moving faster wakes sleepers it comes near
inline constexpr float WakeSpin = 0.1f;
inline constexpr float WakeMargin = 0.05f;    // how near counts, beyond the travel of one step
inline constexpr float MaxBodySpeed = 20.0f;  // units per second; no dynamic body goes faster
inline constexpr float GoneMargin = 0.01f;    // a solid that went away wakes what touched it
inline constexpr float SupportGap = 0.03f;    // a new body this close above a solid starts asleep

inline btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }
inline Vector3 Gl(const btVector3& v) { return {v.x(), v.y(), v.z()}; }
inline btQuaternion Bt(const Quaternion& q) { return {q.x, q.y, q.z, q.w}; }
inline Quaternion Gl(const btQuaternion& q) { return {q.w(), q.x(), q.y(), q.z()}; }
inline btTransform Pose(const Vector3& p, const Quaternion& q) { return btTransform(Bt(q), Bt(p)); }

enum UserKind : int { KindCollider = 1, KindBody = 2 };

inline bool SameBits(float a, float b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Shapes of equal size are shared: the cache key.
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
        uint64_t s = 1469598103934665603ull;  // FNV-1a in 64 bits, also where size_t has 32
        for (uint32_t v : h) s = (s ^ v) * 1099511628211ull;
        return static_cast<size_t>(s);
    }
};
struct ShapeEntry {
    btCollisionShape* shape;
    int refs;
};

// Carried: a dynamic body whose transform code moves every frame (its own, or a moving group's
// above it). It follows the transform without gravity until code lets go, then goes on with the
// speed it was carried at: a held body that integrated gravity built up a fall speed it never
// used (and would fly off with it when released).
enum class BodyState : uint8_t { Pending, Awake, Sleeping, Kinematic, Carried };

struct BodyRec;

struct ColRec {
    Collider* col = nullptr;
    Transform* tf = nullptr;
    BodyRec* body = nullptr;              // attached body (solids and triggers alike)
    ColRec* nextInBody = nullptr;         // the body's list of solid colliders
    ColRec* prevInBody = nullptr;         // (both ways: a collider leaves it in O(1))
    btCollisionObject* object = nullptr;  // own object: static solids and all triggers
    btCollisionShape* shape = nullptr;
    btTriangleMesh* triangles = nullptr;  // owned mesh data (mesh colliders)
    bool cachedShape = false;
    ShapeKey key{};  // of a cached shape
    bool trigger = false;
    bool dirty = true;
    bool queued = false;  // in dirtyColliders (Forget searches only then)
    size_t queuedAt = 0;  // its latest place there
    bool inBody = false;  // part of its body's shape
    bool stale = false;   // size or centre changed: new shape at the next rebuild
    int childIndex = -1;  // index in the body's compound
    int watchIndex = -1;
    int triggerIndex = -1;
    TransformWatch watch;  // while in watchColliders: queued in movedColliders when its transform moves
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
    int listIndex = -1;  // in the awake, kinematic or carried list
    int watchIndex = -1;
    TransformWatch watch;  // queued in movedBodies when its transform moves
    uint32_t version = 0;
    Vector3 frozenPos{0.0f};
    Vector3 scale{1.0f};
    bool dirty = true;
    bool queued = false;  // in dirtyBodies (Forget searches only then)
    size_t queuedAt = 0;  // its latest place there
    bool moved = false;   // kinematic moved by code since the last step
    bool wantSleep = false;
    uint32_t moveTick = 0;             // the world's frame tick when its transform was last found moved by code
    uint32_t moveStep = 0;             // and the step
    btVector3 carryVelocity{0, 0, 0};  // while carried: the speed code moves it at
    btVector3 carrySpin{0, 0, 0};
    btTransform carryPose = btTransform::getIdentity();  // where code put it for this step
};

}  // namespace PhysicsDetail

// The physics sources read as one: the records and helpers above go unqualified.
using namespace PhysicsDetail;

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

    // Bullet's default pools are made for 4096 contact manifolds (3.6 MB, written through
    // as they are set up); a level touches a few hundred at most, and past the pools Bullet
    // allocates as it goes.
    static btDefaultCollisionConstructionInfo PoolSizes() {
        btDefaultCollisionConstructionInfo info;
        info.m_defaultMaxPersistentManifoldPoolSize = 1024;
        info.m_defaultMaxCollisionAlgorithmPoolSize = 1024;
        return info;
    }
    btDefaultCollisionConfiguration config{PoolSizes()};
    btCollisionDispatcher dispatcher{&config};
    PairCache pairCache;  // outlives the broadphase that uses it
    btDbvtBroadphase broadphase{&pairCache};
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    Filter filter;
    btDbvt sleepers;  // sleeping dynamic bodies: out of the simulation, found by bounds
    btEmptyShape emptyShape;

    std::unordered_map<ShapeKey, ShapeEntry, ShapeKeyHash> shapes;
    struct Grave {
        btCollisionShape* shape;
        btTriangleMesh* triangles;
    };
    std::vector<Grave> graveyard;
    std::vector<BodyRec*> awake, kinematic, carried, watchBodies;
    std::vector<ColRec*> watchColliders, triggers;
    // What moved since the last step (the transforms queue them): the step visits these, not
    // every body and collider it mirrors.
    std::vector<TransformWatch*> movedBodies, movedColliders;
    std::vector<BodyRec*> dirtyBodies;
    std::vector<ColRec*> dirtyColliders;
    std::vector<btDbvtAabbMm> wakeRegions;    // where a solid went away (wakes what lay on it)
    std::vector<btDbvtAabbMm> arriveRegions;  // where code put a solid (wakes all it meets)
    std::vector<Pair> pairs, current;
    std::vector<BodyRec*> scratchBodies;
    uint32_t ignore[32] = {};  // bit b of ignore[a]: layers a and b do not interact
    float lastDt = 0.02f;
    // Frames seen by the steps: `tick` moves on at the first step after a frame began (so after
    // an Update); `stepCount` at every step.
    uint32_t tick = 1;
    uint32_t stepCount = 0;
    bool frameBegan = false;
    int staticCount = 0;
    int sleepingCount = 0;
    uint64_t wakeCount = 0;

    Impl();
    ~Impl();

    // --- pair rules -------------------------------------------------------------------------

    struct Side {
        int layer = 0;
        const BodyRec* body = nullptr;
        bool trigger = false, dynamic = false, none = false, carried = false;
    };

    static Side SideOf(const btCollisionObject* o);

    bool LayersMeet(int a, int b) const { return !((ignore[a] >> b) & 1u); }

    bool ShouldPair(const btCollisionObject* a, const btCollisionObject* b) const;

    // --- shapes -----------------------------------------------------------------------------

    btCollisionShape* AcquireShape(ColRec& c);
    btCollisionShape* MakeMesh(ColRec& c, const ColliderShape& s);
    void ReleaseShape(ColRec& c);
    void FreeGraveyard();

    // The collider's pose in world units: position of its centre, object rotation.
    static btTransform ColliderPose(const ColRec& c) { return Pose(c.col->WorldCenter(), c.tf->Rotation()); }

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
            Queue(&b);
        }
    }
    void MarkDirty(ColRec& c) {
        if (c.inBody) {
            MarkDirty(*c.body);
            return;
        }
        if (!c.dirty) {
            c.dirty = true;
            Queue(&c);
        }
    }

    // --- bodies: states -----------------------------------------------------------------------

    btDbvtAabbMm BodyAabb(const BodyRec& b) const {
        btVector3 mn, mx;
        b.body->getCollisionShape()->getAabb(b.body->getWorldTransform(), mn, mx);
        return btDbvtAabbMm::FromMM(mn, mx);
    }

    void LeaveCurrentState(BodyRec& b);
    void EnterAwake(BodyRec& b);
    void EnterKinematic(BodyRec& b);
    void EnterSleeping(BodyRec& b);
    void EnterCarried(BodyRec& b);
    void CarryTo(BodyRec& b, const btTransform& pose);
    void Release(BodyRec& b);
    void PrepareCarried(bool afterUpdate);

    void Wake(BodyRec& b) {
        if (b.state == BodyState::Sleeping) EnterAwake(b);
        else if (b.state == BodyState::Awake) b.body->activate(true);
    }

    void WakeSleepersIn(const btDbvtAabbMm& box, int layer, const BodyRec* except, bool onlyAbove = false);

    static btDbvtAabbMm Grown(const btDbvtAabbMm& box, float by) {
        return btDbvtAabbMm::FromMM(box.Mins() - btVector3(by, by, by), box.Maxs() + btVector3(by, by, by));
    }

    bool Supported(const BodyRec& b);

    // --- bodies: building ---------------------------------------------------------------------

    void CreateBody(BodyRec& b);
    void RefreshShape(ColRec& c);
    void BuildShape(BodyRec& b);
    void ApplyMass(BodyRec& b);
    void ApplyGravity(BodyRec& b);
    void ApplyFactors(BodyRec& b);
    void RebuildBody(BodyRec& b);
    void FreeBody(BodyRec& b);

    // --- standalone colliders (static solids, triggers) ----------------------------------------

    void RebuildCollider(ColRec& c);

    static btDbvtAabbMm ObjectAabb(const btCollisionObject& o) {
        btVector3 mn, mx;
        o.getCollisionShape()->getAabb(o.getWorldTransform(), mn, mx);
        return btDbvtAabbMm::FromMM(mn, mx);
    }

    void FreeCollider(ColRec& c);

    // --- flush: build what changed since the last step ------------------------------------------

    void Flush();
    void Queue(BodyRec* b) { QueueIn(dirtyBodies, b); }
    void Queue(ColRec* c) { QueueIn(dirtyColliders, c); }
    // Takes a record that is going away out of the dirty lists in O(1): a record is queued at
    // most once, at `queuedAt` (destroying N objects at once must not search the lists N times).
    void Forget(BodyRec* b) { ForgetIn(dirtyBodies, b); }
    void Forget(ColRec* c) { ForgetIn(dirtyColliders, c); }
    template <class R>
    static void QueueIn(std::vector<R*>& list, R* r) {
        if (r->queued) return;
        r->queuedAt = list.size();
        r->queued = true;
        list.push_back(r);
    }
    template <class R>
    static void ForgetIn(std::vector<R*>& list, R* r) {
        if (!r->queued) return;
        r->queued = false;
        if (r->queuedAt < list.size() && list[r->queuedAt] == r) list[r->queuedAt] = nullptr;
        else std::replace(list.begin(), list.end(), r, static_cast<R*>(nullptr));  // never expected
    }

    // --- the step -----------------------------------------------------------------------------

    void Step(float dt);
    void Simulate(float dt);  // the step without its trigger work (Settle runs this alone)
    void SyncFromTransforms();
    // `byCode`: the transform was written without the body's calls (a moving group, a tween);
    // false for the body's own teleports (Rigidbody::SetPosition).
    void SyncBodyFromTransform(BodyRec& b, bool byCode);
    void SyncColliderFromTransform(ColRec& c);
    void WakeNearMovers(float dt);
    void WriteBack(float dt);
    void CollectTriggerPairs();
    void CollectSleeperPairs(ColRec& trigger);
    void AddPair(ColRec* a, ColRec* b);
    void Deliver();
    ColRec* SolidAt(const BodyRec& b, int childIndex) const;
};

}  // namespace Engine
