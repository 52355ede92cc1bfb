#pragma once
// A box collider: `size` in local units around `center`.
#include "engine/physics/Collider.h"

namespace Engine {

class BoxCollider : public Collider {
public:
    BoxCollider() = default;

    const Vector3& Size() const { return size; }
    // Negative components are taken as their absolute values.
    void SetSize(const Vector3& s);
    // Half sizes in world units (local size times the lossy scale).
    Vector3 WorldHalfExtents() const;

    bool OverlapsSphere(const Vector3& worldCenter, float worldRadius) const override;
    ColliderShape Shape() const override;
    void VisitFields(FieldVisitor& v) override;

protected:
    Engine::Bounds ComputeBounds() const override;

private:
    Vector3 size{1.0f};
};

}  // namespace Engine
