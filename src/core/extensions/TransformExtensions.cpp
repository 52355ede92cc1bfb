/*
 * Edits an engine transform through its own getters and setters, keeping no state here. The
 * single-axis setters and increments share one helper that reads the local position, changes one
 * component and writes the whole vector back. Destroying children works on their scene objects,
 * not on the transforms themselves.
 */
#include "core/extensions/TransformExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace CoreTemplate::Scripts::Extensions {

void TransformExtensions::DestroyAllChildren(Transform* t) {
    for (int i = t->ChildCount() - 1; i >= 0; --i) Engine::Object::Destroy(t->GetChild(i)->gameObject());
}

void TransformExtensions::DestroyImmediateAllChildren(Transform* t) {
    for (int i = t->ChildCount() - 1; i >= 0; --i) Engine::Object::DestroyImmediate(t->GetChild(i)->gameObject());
}

// Position is set in world space but rotation and scale in local space, so under a displaced
// parent the local position generally ends up non-zero.
void TransformExtensions::Reset(Transform* tm) {
    tm->SetPosition(Engine::Vec3::Zero);
    tm->SetLocalRotation(Engine::Quaternion(1, 0, 0, 0));
    tm->SetLocalScale(Engine::Vec3::One);
}

void TransformExtensions::ResetLocalPosition(Transform* t) { t->SetLocalPosition(Engine::Vec3::Zero); }
void TransformExtensions::ResetLocalRotation(Transform* t) { t->SetLocalRotation(Engine::Quaternion(1, 0, 0, 0)); }
void TransformExtensions::ResetRotation(Transform* t) { t->SetRotation(Engine::Quaternion(1, 0, 0, 0)); }

void TransformExtensions::SetGlobalScale(Transform* t, const Vector3& globalScale) {
    // With local scale at one, the lossy scale read next holds only what the ancestors contribute.
    // Under a parent scaled by 2, a wanted 3 becomes 3 / 2 = 1.5. The ancestors' scale must be
    // non-zero on each axis.
    t->SetLocalScale(Engine::Vec3::One);
    Vector3 lossy = t->LossyScale();
    t->SetLocalScale(globalScale / lossy);
}

static void SetLocalComponent(Engine::Transform* t, int axis, float value) {
    Engine::Vector3 p = t->LocalPosition();
    p[axis] = value;
    t->SetLocalPosition(p);
}

void TransformExtensions::SetLocalPosX(Transform* t, float x) { SetLocalComponent(t, 0, x); }
void TransformExtensions::SetLocalPosY(Transform* t, float y) { SetLocalComponent(t, 1, y); }
void TransformExtensions::SetLocalPosZ(Transform* t, float z) { SetLocalComponent(t, 2, z); }
void TransformExtensions::IncrementLocalPosition(Transform* t, const Vector3& d) { t->SetLocalPosition(t->LocalPosition() + d); }
void TransformExtensions::IncrementLocalPosX(Transform* t, float d) { SetLocalComponent(t, 0, t->LocalPosition().x + d); }
void TransformExtensions::IncrementLocalPosY(Transform* t, float d) { SetLocalComponent(t, 1, t->LocalPosition().y + d); }
void TransformExtensions::IncrementLocalPosZ(Transform* t, float d) { SetLocalComponent(t, 2, t->LocalPosition().z + d); }

}  // namespace CoreTemplate::Scripts::Extensions
