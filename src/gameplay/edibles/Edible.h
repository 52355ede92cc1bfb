#pragma once
// Something on the floor that the slime can swallow: a physics body with a level and an
// experience value. Touched by the slime's "Player"-tagged trigger, it is caught when the
// slime's level is at least its own (it then flies into the mouth, shrinks and feeds the slime),
// or, when too big, makes the slime struggle (at once, then every 0.5 s of further contact).
//
// The pattern generator creates edibles, sets Level, Xp and Moving, and may arrange them in
// stacks (Stack()) and pyramids (Pyramid()). The outline manager switches the outline with
// SetOutlineWidth()/RemoveOutline(). An eaten object is deactivated, never destroyed.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Math.h"

namespace Engine {
class Collider;
class Renderer;
class Rigidbody;
}  // namespace Engine

namespace Gameplay {

class Edible : public Engine::Behaviour {
public:
    // Pull speed factor: units per second per level of the slime.
    static constexpr float Speed = 2.0f;
    // Squared speed (units²/s²) above which a stacked object is released.
    static constexpr float FallThreshold = 1.0f;
    // Material float property carrying the outline width.
    static const char* const OutlineWidth;  // "_OutlineWidth"

    Edible() = default;

    int Level() const { return level; }
    void SetLevel(int value) { level = value; }
    float Xp() const { return xp; }
    void SetXp(float value) { xp = value; }
    // The object sits on a moving holder (an InfiniteJump parent).
    bool Moving() const { return _moving; }
    void SetMoving(bool value) { _moving = value; }
    // The object's body; looked up on first use when the creation step has not run yet.
    Engine::Rigidbody* Rb();

    // Outline switch: the first width set sticks until RemoveOutline().
    void SetOutlineWidth(float width);
    void RemoveOutline();
    bool Outlined() const { return _outlined; }

    // Standing stack: only falling is allowed (constraints 122) until pushed harder than
    // FallThreshold, then the object becomes a free body.
    void Stack();
    // Heavy damping (drag 20) now; 2 s later RemoveConstraints() enables the spin damping.
    void Pyramid();
    // Enables the spin-dependent damping; changes no constraint.
    void RemoveConstraints();
    // Freezes position and rotation (126).
    void FixStackItem();
    void ToggleCollider(bool enable);
    // The level ends: a caught object still on its way to the mouth is eaten at once (its
    // experience and coins count). Does nothing to an object that is not caught.
    void SwallowNow();

    // State for tests and tools.
    bool IsStacked() const { return stack; }
    bool IsPyramidItem() const { return pyramidItem; }
    bool IsMovingToPlayer() const { return _isMovingToPlayer; }
    bool IsScalingDown() const { return _scaleDown; }
    bool HorizontalEating() const { return _horizontalEating; }
    float StruggleTimer() const { return _struggleTimer; }

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void Update() override;
    void OnTriggerEnter(Engine::Collider& other) override;
    void OnTriggerStay(Engine::Collider& other) override;

private:
    void UpdateDamping(const Engine::Vector3& angularVelocity);
    void Catch(Engine::Collider& other);
    void DetachFromMovingHolder();
    void PullStep();
    Engine::Vector3 MouthPosition();
    void StartSwallowing();
    void Eat();

    int level = 1;
    float xp = 1.0f;
    bool _moving = false;
    Engine::Ref<Engine::Collider> _collider;
    bool _isMovingToPlayer{};
    Engine::Ref<Engine::Renderer> _renderer;  // authored as "renderer", else the first in the tree
    bool _outlined{};
    bool stack{};
    bool pyramidItem{};
    Engine::Ref<Engine::Rigidbody> _rb;
    int _frameCounter{};
    bool _horizontalEating{};
    float _struggleTimer{0.5f};  // seconds between two struggles while touching
    bool _scaleDown{};
    Engine::Vector3 _lastMouthPosition{0.0f};  // where the mouth was at the last pull step (set when caught)
};

}  // namespace Gameplay
