#pragma once
// Static access to the physics of the running engine (see PhysicsWorld.h).
#include <cstdint>
#include <vector>

#include "engine/core/LayerMask.h"
#include "engine/core/Math.h"

namespace Engine {

class Collider;

class Physics {
public:
    // Colliders (triggers included) touching the sphere, on the layers of `layerMask`.
    static std::vector<Collider*> OverlapSphere(const Vector3& center, float radius, uint32_t layerMask = LayerMask::Everything);
    static Vector3 Gravity();
    static void SetGravity(const Vector3& g);
    // Layers 0..31; out-of-range layers are refused with an error.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
};

}  // namespace Engine
