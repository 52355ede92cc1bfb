#pragma once
// The physics world of the running engine, on Bullet: a System that steps the simulation once
// per fixed step (after the FixedUpdate callbacks), writes the bodies' placements back to their
// transforms and then delivers the trigger callbacks collected during the step.
//
// Game code uses the components (Rigidbody, the colliders) and the static calls of Physics.h;
// components talk to the world through the engine calls at the end of this class.
//
// Trigger callbacks. A pair is reported when at least one collider is a trigger, at least one
// of the two belongs to a body (kinematic or sleeping bodies count) and the layers collide.
// After each step, in this order: OnTriggerEnter for pairs that began, OnTriggerStay for pairs
// that were already touching before this step, OnTriggerExit for pairs that ended. Each goes
// to every active and enabled component (that overrides the callback) of both colliders'
// objects, and of the body's object when a collider sits on a child, with the other collider.
// Ending contacts: a collider that is disabled, or whose object is deactivated, ends its pairs
// at the next step: OnTriggerExit goes to the components that are still active and enabled on
// both sides (so not to the deactivated object itself). A collider or object destroyed while
// touching ends its pairs silently: no Exit is delivered to either side, and nothing touches
// the destroyed object again. Every callback target is re-checked before each call, so
// callbacks may destroy, disable or create anything.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Bounds.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"
#include "engine/core/System.h"

namespace Engine {

class Collider;
class Rigidbody;

class PhysicsWorld : public System {
public:
    PhysicsWorld();
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    // The world of the running engine (created on first use); null without a Runtime.
    static PhysicsWorld* Current();
    // The world if one was made (for teardown paths that must not create one).
    static PhysicsWorld* Find();

    void OnFrameBegin() override;
    void OnFixedStep(float dt) override;
    // Runs `steps` steps of `dt` seconds of the simulation alone, at once: bodies move and come
    // to rest (and fall asleep), but no trigger pairs are formed and no callbacks run; pairs that
    // touch afterwards are reported as beginning at the next ordinary step. For content built
    // in one frame that must be at rest before it is first shown.
    void Settle(int steps, float dt);

    // --- settings ---------------------------------------------------------------------------
    Vector3 Gravity() const;
    void SetGravity(const Vector3& g);  // units/s², default (0, -9.81, 0)
    // Layers 0..31; existing pairs are re-checked. An object's layer is read when its pairs
    // form: change layers before enabling colliders (or re-enable them).
    void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    bool IsLayerCollisionIgnored(int layerA, int layerB) const;

    // --- queries ------------------------------------------------------------------------------
    // Colliders (triggers included) whose shape touches the sphere, on layers in `layerMask`,
    // in creation order.
    std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, uint32_t layerMask = LayerMask::Everything);

    struct Stats {
        int awakeBodies = 0;     // dynamic bodies in the simulation
        int sleepingBodies = 0;  // dynamic bodies at rest, out of the simulation
        int kinematicBodies = 0;
        int carriedBodies = 0;    // dynamic bodies that code moves every frame (see Rigidbody.h)
        int staticColliders = 0;  // solid colliders without a body
        int triggers = 0;
        int triggerPairs = 0;  // touching trigger pairs after the last step
        uint64_t wakeUps = 0;  // sleeping bodies woken since the world began
        int boundsPairs = 0;   // overlapping bounds in the broadphase (awake bodies, colliders)
        int contacts = 0;      // contact manifolds between them
    };
    Stats GetStats() const;
    // Checks the world's records against Bullet's: every simulated object belongs to a live
    // record and sits where the lists say, every pair of bounds and every contact joins two
    // objects still in the world. Returns the problems found (none in a sound world). Visits
    // everything: for tests and debugging.
    std::vector<std::string> Audit() const;

    // --- engine: components call these ------------------------------------------------------
    void RegisterBody(Rigidbody& rb);
    void UnregisterBody(Rigidbody& rb);
    void BodySettingsChanged(Rigidbody& rb);  // mass, kinematic, gravity
    void BodyDragChanged(Rigidbody& rb);
    void BodyConstraintsChanged(Rigidbody& rb);
    void RegisterCollider(Collider& c);
    void UnregisterCollider(Collider& c);
    void ColliderShapeChanged(Collider& c);  // size, centre, trigger flag

    Vector3 BodyVelocity(const Rigidbody& rb) const;
    Vector3 BodyAngularVelocity(const Rigidbody& rb) const;
    void SetBodyVelocity(Rigidbody& rb, const Vector3& v);
    void SetBodyAngularVelocity(Rigidbody& rb, const Vector3& w);
    void AddBodyImpulse(Rigidbody& rb, const Vector3& velocityChange);
    void AddBodyForce(Rigidbody& rb, const Vector3& force);  // applied over the next step
    void TeleportBody(Rigidbody& rb);                        // after code set its transform
    void SleepBody(Rigidbody& rb);
    void WakeBody(Rigidbody& rb);
    bool BodySleeping(const Rigidbody& rb) const;
    bool BodyCarried(const Rigidbody& rb) const;

private:
    struct Impl;
    std::unique_ptr<Impl> _impl;
};

}  // namespace Engine
