#pragma once
// A capsule collider: `height` (end to end, caps included) along `direction` (0 = X, 1 = Y,
// 2 = Z) and `radius`, in local units around `center`. A height below twice the radius gives a
// sphere.
#include "engine/physics/Collider.h"

namespace Engine {

class CapsuleCollider : public Collider {
public:
    CapsuleCollider() = default;

    float Radius() const { return radius; }
    void SetRadius(float r);
    float Height() const { return height; }
    void SetHeight(float h);
    int Direction() const { return direction; }
    // 0, 1 or 2; other values are refused with an error.
    void SetDirection(int axis);

    // The world end points of the straight part and the world radius.
    void WorldSegment(Vector3& a, Vector3& b, float& worldRadius) const;

    bool OverlapsSphere(const Vector3& worldCenter, float worldRadius) const override;
    ColliderShape Shape() const override;
    void VisitFields(FieldVisitor& v) override;

protected:
    Engine::Bounds ComputeBounds() const override;

private:
    float radius = 0.5f;
    float height = 2.0f;
    int direction = 1;
};

}  // namespace Engine
