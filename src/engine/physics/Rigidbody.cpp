/*
 * Keeps a body's settings and passes commands on to the physics world, which does the simulating.
 * Enabling repairs bad settings and registers the body; from then on its record routes calls to
 * the world, until disabling or destroying unregisters it. Without a record, settings are still
 * stored, written velocities wait in the pending values, and forces, Sleep and WakeUp have no
 * effect. Placement is read from the transform and written there first.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

SLURP_COMPONENT(Rigidbody, "Rigidbody");

void Rigidbody::VisitFields(FieldVisitor& v) {
    Component::VisitFields(v);
    FieldInRange(v, "mass", mass, 0.001f, 1.0e6f);
    FieldInRange(v, "drag", drag, 0.0f, 1000.0f);
    FieldInRange(v, "angularDrag", angularDrag, 0.0f, 1000.0f);
    Field(v, "useGravity", useGravity);
    Field(v, "isKinematic", isKinematic);
    Field(v, "constraints", constraints);
}

namespace {
// The record exists only while the body is registered, so it decides whether the world is told.
// Find() is used because a teardown call must not create a world.
PhysicsWorld* WorldOf(const Rigidbody& rb) { return rb.Record() ? PhysicsWorld::Find() : nullptr; }
constexpr int KnownFlags = RigidbodyConstraints::FreezeAll;
}  // namespace

void Rigidbody::OnEnable() {
    // Stray bits are dropped and the known ones kept: 130 becomes 2, as FreezeAll is 126.
    if (constraints & ~KnownFlags) {
        Log::Error("Rigidbody on '" + Name() + "': unknown constraint bits in " + std::to_string(constraints) +
                   "; they are ignored");
        constraints &= KnownFlags;
    }
    // Written as a negation so that NaN fails too. The repair comes before registration, so the
    // body joins with a mass above 0.
    if (!(mass > 0)) {
        Log::Error("Rigidbody on '" + Name() + "': mass must be above 0, got " + std::to_string(mass) + "; using 1");
        mass = 1.0f;
    }
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RegisterBody(*this);
}

void Rigidbody::OnDisable() {
    if (PhysicsWorld* w = WorldOf(*this)) w->UnregisterBody(*this);
}

// Does nothing if OnDisable already unregistered the body, since its record is then gone.
void Rigidbody::OnDestroy() {
    if (PhysicsWorld* w = WorldOf(*this)) w->UnregisterBody(*this);
}

void Rigidbody::SettingsChanged() {
    if (PhysicsWorld* w = WorldOf(*this)) w->BodySettingsChanged(*this);
}

void Rigidbody::SetMass(float kg) {
    if (!(kg > 0)) {
        Log::Error("Rigidbody on '" + Name() + "': mass must be above 0, got " + std::to_string(kg));
        return;
    }
    mass = kg;
    SettingsChanged();
}

void Rigidbody::SetDrag(float value) { drag = std::max(0.0f, value); }
void Rigidbody::SetAngularDrag(float value) { angularDrag = std::max(0.0f, value); }

void Rigidbody::SetUseGravity(bool value) {
    if (useGravity == value) return;
    useGravity = value;
    SettingsChanged();
}

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic == value) return;
    isKinematic = value;
    SettingsChanged();
}

void Rigidbody::SetConstraints(int flags) {
    if (flags & ~KnownFlags) {
        Log::Error("Rigidbody on '" + Name() + "': unknown constraint bits in " + std::to_string(flags));
        return;
    }
    constraints = flags;
    if (PhysicsWorld* w = WorldOf(*this)) w->BodyConstraintsChanged(*this);
}

// A factor of 1 leaves an axis free and 0 freezes it when multiplied into a velocity: flags 20 (4
// + 16) give (1, 0, 1) here and (0, 1, 1) from AngularFactor.
Vector3 Rigidbody::LinearFactor(int flags) {
    return {(flags & RigidbodyConstraints::FreezePositionX) ? 0.0f : 1.0f,
            (flags & RigidbodyConstraints::FreezePositionY) ? 0.0f : 1.0f,
            (flags & RigidbodyConstraints::FreezePositionZ) ? 0.0f : 1.0f};
}

Vector3 Rigidbody::AngularFactor(int flags) {
    return {(flags & RigidbodyConstraints::FreezeRotationX) ? 0.0f : 1.0f,
            (flags & RigidbodyConstraints::FreezeRotationY) ? 0.0f : 1.0f,
            (flags & RigidbodyConstraints::FreezeRotationZ) ? 0.0f : 1.0f};
}

Vector3 Rigidbody::Velocity() const {
    PhysicsWorld* w = WorldOf(*this);
    return w ? w->BodyVelocity(*this) : _pendingVelocity;
}

void Rigidbody::SetVelocity(const Vector3& v) {
    _pendingVelocity = v * LinearFactor(constraints);
    if (PhysicsWorld* w = WorldOf(*this)) w->SetBodyVelocity(*this, v);
}

Vector3 Rigidbody::AngularVelocity() const {
    PhysicsWorld* w = WorldOf(*this);
    return w ? w->BodyAngularVelocity(*this) : _pendingAngular;
}

void Rigidbody::SetAngularVelocity(const Vector3& av) {
    _pendingAngular = av * AngularFactor(constraints);
    if (PhysicsWorld* w = WorldOf(*this)) w->SetBodyAngularVelocity(*this, av);
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    PhysicsWorld* w = WorldOf(*this);
    if (!w || isKinematic) return;
    // AddBodyForce takes a force and AddBodyImpulse a velocity change, so two modes convert by
    // mass: with mass 2, an acceleration of 3 becomes a force of 6, and an impulse of 10 a
    // velocity change of 5.
    switch (mode) {
        case ForceMode::Force: w->AddBodyForce(*this, force); break;
        case ForceMode::Acceleration: w->AddBodyForce(*this, force * mass); break;
        case ForceMode::Impulse: w->AddBodyImpulse(*this, force / mass); break;
        case ForceMode::VelocityChange: w->AddBodyImpulse(*this, force); break;
    }
}

Vector3 Rigidbody::Position() const { return transform()->Position(); }
Quaternion Rigidbody::Rotation() const { return transform()->Rotation(); }

void Rigidbody::SetPosition(const Vector3& p) {
    transform()->SetPosition(p);
    // TeleportBody expects the transform to hold the new placement already, so this call comes
    // second.
    if (PhysicsWorld* w = WorldOf(*this)) w->TeleportBody(*this);
}

void Rigidbody::SetRotation(const Quaternion& q) {
    transform()->SetRotation(q);
    if (PhysicsWorld* w = WorldOf(*this)) w->TeleportBody(*this);
}

// Kinematic bodies: the transform moves now and the world carries the body there in the next
// step, with the velocity that takes (so it pushes what it meets).
void Rigidbody::MovePosition(const Vector3& p) {
    // No TeleportBody here: a teleport would replace the travel that pushes things aside.
    if (isKinematic) transform()->SetPosition(p);
    else SetPosition(p);
}

void Rigidbody::MoveRotation(const Quaternion& q) {
    if (isKinematic) transform()->SetRotation(q);
    else SetRotation(q);
}

void Rigidbody::Sleep() {
    if (PhysicsWorld* w = WorldOf(*this)) w->SleepBody(*this);
}

void Rigidbody::WakeUp() {
    if (PhysicsWorld* w = WorldOf(*this)) w->WakeBody(*this);
}

// False for an unregistered body, even after Sleep().
bool Rigidbody::IsSleeping() const {
    PhysicsWorld* w = WorldOf(*this);
    return w && w->BodySleeping(*this);
}

bool Rigidbody::IsCarried() const {
    PhysicsWorld* w = WorldOf(*this);
    return w && w->BodyCarried(*this);
}

}  // namespace Engine
