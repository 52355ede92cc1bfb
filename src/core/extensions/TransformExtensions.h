#pragma once
// Transform helpers. The child-destroying operations go from the last child to the first, so
// the indices still to visit stay valid while children disappear at once.
#include "core/Scripts.h"
#include "engine/core/Math.h"

namespace Engine {
class Transform;
}

namespace CoreTemplate::Scripts::Extensions {

class TransformExtensions {
public:
    using Transform = Engine::Transform;
    using Vector3 = Engine::Vector3;
    // Every child's scene object destroyed at the end of the frame.
    static void DestroyAllChildren(Transform* transform);
    // Every child's scene object destroyed at once, last child first.
    static void DestroyImmediateAllChildren(Transform* transform);
    // World position 0, local rotation identity, local scale 1.
    static void Reset(Transform* tm);
    static void ResetLocalPosition(Transform* trans);
    static void ResetLocalRotation(Transform* trans);
    static void ResetRotation(Transform* trans);
    // Local scale such that the world (lossy) scale becomes `globalScale`.
    static void SetGlobalScale(Transform* trans, const Vector3& globalScale);
    static void SetLocalPosX(Transform* trans, float x);
    static void SetLocalPosY(Transform* trans, float y);
    static void SetLocalPosZ(Transform* trans, float z);
    static void IncrementLocalPosition(Transform* trans, const Vector3& increment);
    static void IncrementLocalPosX(Transform* trans, float increment);
    static void IncrementLocalPosY(Transform* trans, float increment);
    static void IncrementLocalPosZ(Transform* trans, float increment);
};

}  // namespace CoreTemplate::Scripts::Extensions
