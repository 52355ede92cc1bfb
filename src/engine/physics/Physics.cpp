/*
 * Forwards each static call to the world that PhysicsWorld::Current() returns at that moment, so
 * no state is kept here. With no world, the helper logs an error naming the call, and the caller
 * gets a fallback: an empty list, gravity of -9.81 on y, or false. The setters then do nothing.
 */
#include "engine/physics/Physics.h"

#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace Engine {

namespace {
PhysicsWorld* World(const char* what) {
    PhysicsWorld* w = PhysicsWorld::Current();
    if (!w) Log::Error(std::string("Physics.") + what + ": no engine is running");
    return w;
}
}  // namespace

std::vector<Collider*> Physics::OverlapSphere(const Vector3& center, float radius, uint32_t layerMask) {
    PhysicsWorld* w = World("OverlapSphere");
    return w ? w->OverlapSphere(center, radius, layerMask) : std::vector<Collider*>{};
}

Vector3 Physics::Gravity() {
    PhysicsWorld* w = World("Gravity");
    return w ? w->Gravity() : Vector3(0, -9.81f, 0);
}

void Physics::SetGravity(const Vector3& g) {
    if (PhysicsWorld* w = World("SetGravity")) w->SetGravity(g);
}

void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (PhysicsWorld* w = World("IgnoreLayerCollision")) w->IgnoreLayerCollision(a, b, ignore);
}

bool Physics::GetIgnoreLayerCollision(int a, int b) {
    PhysicsWorld* w = World("GetIgnoreLayerCollision");
    return w && w->IsLayerCollisionIgnored(a, b);
}

}  // namespace Engine
