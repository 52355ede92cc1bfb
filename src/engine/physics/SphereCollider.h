#pragma once
// A sphere collider: `radius` in local units around `center`. Under a non-uniform scale the
// sphere takes the largest scale axis.
#include "engine/physics/Collider.h"

namespace Engine {

class SphereCollider : public Collider {
public:
    SphereCollider() = default;

    float Radius() const { return radius; }
    // Negative values are refused with an error.
    void SetRadius(float r);
    float WorldRadius() const;

    bool OverlapsSphere(const Vector3& worldCenter, float worldRadius) const override;
    ColliderShape Shape() const override;
    void VisitFields(FieldVisitor& v) override;

protected:
    Engine::Bounds ComputeBounds() const override;

private:
    float radius = 0.5f;
};

}  // namespace Engine
