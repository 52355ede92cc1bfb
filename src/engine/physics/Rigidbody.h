#pragma once
// A physics body on a scene object. Its colliders (on the object and on descendants without a
// body of their own) give it its shape; its centre of mass is the object's origin. Frozen
// rotation axes are world axes.
//
// The body is simulated while its object is active. Bodies at rest cost nothing per step: a
// dynamic body that has settled (its whole group of touching bodies still for 0.5 s), or is
// created resting on a solid with no velocity, leaves the simulation. It wakes when a moving
// body or a solid put there by code comes within reach, when a solid it lay on goes away, or
// when code moves it, sets a velocity or a force, changes its constraints or calls WakeUp().
// IsSleeping() tells that state; triggers and queries still find sleeping bodies.
//
// Carried bodies. A dynamic body whose transform code writes in two frames running (a group
// above it spins, a tween hops it, a spline drives it; Rigidbody::SetPosition/SetRotation are
// teleports and do not count) is carried: it follows the transform without gravity, so no fall
// speed builds up while it is held, and Velocity() is the speed code moves it at. It meets only
// free dynamic bodies (not the floor, statics, kinematics or other carried bodies): it pushes
// them, and a push it takes stays (in its parent's space). The first frame code leaves it
// alone it is free again and goes on at the speed it was carried at.
//
// Drag: every physics step the velocity is multiplied by 1 / (1 + drag * dt) (angular drag
// likewise for the angular velocity). With the 0.02 s step a drag of 20 keeps 71% of the
// speed per step (3% after 0.2 s), 5 keeps 91% (39% after 0.2 s), 2 keeps 96%.
#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {

namespace PhysicsDetail {
struct BodyRec;
}

// The engine's constraint flags (authored as an int): RigidbodyConstraints::FreezeAll.
namespace RigidbodyConstraints {
enum : int {
    None = 0,
    FreezePositionX = 2,
    FreezePositionY = 4,
    FreezePositionZ = 8,
    FreezeRotationX = 16,
    FreezeRotationY = 32,
    FreezeRotationZ = 64,
    FreezePosition = 14,
    FreezeRotation = 112,
    FreezeAll = 126,
};
}  // namespace RigidbodyConstraints

enum class ForceMode { Force, Acceleration, Impulse, VelocityChange };

class Rigidbody final : public Component {
public:
    // Bodies register before the colliders of the same activation, so colliders join at once.
    static constexpr int ExecutionOrder = -20000;

    Rigidbody() = default;

    float Mass() const { return mass; }
    void SetMass(float kg);  // values <= 0 are refused with an error
    float Drag() const { return drag; }
    void SetDrag(float value);
    float AngularDrag() const { return angularDrag; }
    void SetAngularDrag(float value);
    bool UseGravity() const { return useGravity; }
    void SetUseGravity(bool value);
    bool IsKinematic() const { return isKinematic; }
    void SetIsKinematic(bool value);
    int Constraints() const { return constraints; }
    // Flags of RigidbodyConstraints; unknown bits are refused with an error.
    void SetConstraints(int flags);

    // Units per second. Writing filters out frozen axes.
    Vector3 Velocity() const;
    void SetVelocity(const Vector3& v);
    // Radians per second about world axes. Writing filters out frozen axes.
    Vector3 AngularVelocity() const;
    void SetAngularVelocity(const Vector3& w);
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);

    // World placement of the body (the transform's, kept in step with the simulation).
    Vector3 Position() const;
    Quaternion Rotation() const;
    // Teleports the body (and its transform).
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    // Kinematic bodies travel there during the next step, pushing what is in the way;
    // dynamic bodies are teleported.
    void MovePosition(const Vector3& p);
    void MoveRotation(const Quaternion& q);

    void Sleep();
    void WakeUp();
    bool IsSleeping() const;
    bool IsCarried() const;  // see above

    void VisitFields(FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    // Engine: the world's record of this body while it is registered.
    PhysicsDetail::BodyRec* Record() const { return _record; }
    void SetRecord(PhysicsDetail::BodyRec* r) { _record = r; }
    // Velocities written before the body joined the world, applied when it does.
    const Vector3& PendingVelocity() const { return _pendingVelocity; }
    const Vector3& PendingAngularVelocity() const { return _pendingAngular; }

    static Vector3 LinearFactor(int flags);
    static Vector3 AngularFactor(int flags);

private:
    void SettingsChanged();

    float mass = 1.0f;          // kg
    float drag = 0.0f;          // 1/s, see above
    float angularDrag = 0.05f;  // 1/s
    bool useGravity = true;
    bool isKinematic = false;
    int constraints = RigidbodyConstraints::None;

    Vector3 _pendingVelocity{};  // set before the body is registered
    Vector3 _pendingAngular{};
    PhysicsDetail::BodyRec* _record{};  // the physics world's record while registered
};

}  // namespace Engine
