/*
 * Connects a collider to the PhysicsWorld: enabling registers it, disabling or destroying
 * unregisters it, and the setters report real changes through ShapeChanged.
 */
#include "engine/physics/Collider.h"

#include "engine/core/GameObject.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace Engine {

void Collider::VisitFields(FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Field(v, "isTrigger", isTrigger);
    Field(v, "center", center);
}

void Collider::SetTrigger(bool value) {
    if (isTrigger == value) return;
    isTrigger = value;
    ShapeChanged();
}

void Collider::SetCenter(const Vector3& c) {
    if (center == c) return;
    center = c;
    ShapeChanged();
}

void Collider::ShapeChanged() {
    // Without a record the collider is not registered, so there is nothing in the world to update.
    if (_record)
        if (PhysicsWorld* w = PhysicsWorld::Find()) w->ColliderShapeChanged(*this);
}

Rigidbody* Collider::AttachedRigidbody() const {
    // The walk starts at the collider's own transform, so a body on the same object wins over one
    // on a parent.
    for (Transform* t = transform(); t; t = t->Parent())
        if (auto* rb = t->gameObject()->GetComponent<Rigidbody>()) return rb;
    return nullptr;
}

// ShapeOffset is virtual, so a subclass can shift the centre for everything that uses this.
Vector3 Collider::WorldCenter() const { return transform()->TransformPoint(ShapeOffset()); }

void Collider::OnEnable() {
    if (PhysicsWorld* w = PhysicsWorld::Current()) w->RegisterCollider(*this);
}

void Collider::OnDisable() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->UnregisterCollider(*this);
}

void Collider::OnDestroy() {
    if (PhysicsWorld* w = PhysicsWorld::Find()) w->UnregisterCollider(*this);
}

}  // namespace Engine
