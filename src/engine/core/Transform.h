#pragma once
// Position, rotation and scale of a scene object, and its place in the hierarchy.
// Local values are stored; world values are derived and cached until something above changes.
#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/core/internal/SiblingList.h"

namespace Engine {

// A mirror's note on a transform (the physics world's record of a body or collider): the first
// change of the transform's world placement after the note was taken off its queue puts it on
// the queue again, once. A mirror visits what changed instead of every transform it mirrors.
struct TransformWatch {
    std::vector<TransformWatch*>* queue = nullptr;
    void* owner = nullptr;           // the mirror's record
    TransformWatch* next = nullptr;  // the transform's other watches
    size_t queuedAt = 0;             // its place on the queue while `queued`
    bool queued = false;
};

class Transform : public Component {
public:
    Transform() = default;

    // --- hierarchy ---------------------------------------------------------------------
    Transform* Parent() const { return _parent; }
    // Keeps the world placement when `worldPositionStays`, else keeps the local values.
    // Parenting to a descendant of itself is refused with an error.
    void SetParent(Transform* parent, bool worldPositionStays = true);
    Transform* Root();
    int ChildCount() const { return static_cast<int>(_children.Size()); }
    Transform* GetChild(int index) const;
    const std::vector<Transform*>& Children() const { return _children.Items(); }
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsLastSibling();
    void SetAsFirstSibling();
    // Finds a descendant by a "/"-separated path of names ("Body/Mouth"); null when absent.
    Transform* Find(std::string_view path) const;
    bool IsChildOf(const Transform* ancestor) const;  // true for itself too

    // --- local -------------------------------------------------------------------------
    const Vector3& LocalPosition() const { return _localPosition; }
    const Quaternion& LocalRotation() const { return _localRotation; }
    const Vector3& LocalScale() const { return _localScale; }
    void SetLocalPosition(const Vector3& p);
    void SetLocalRotation(const Quaternion& q);
    void SetLocalScale(const Vector3& s);
    Vector3 LocalEulerAngles() const { return Quat::ToEuler(_localRotation); }
    void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quat::Euler(e)); }
    void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

    // --- world -------------------------------------------------------------------------
    Vector3 Position() const;
    Quaternion Rotation() const;
    Vector3 LossyScale() const;
    void SetPosition(const Vector3& p);
    void SetRotation(const Quaternion& q);
    void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
    Vector3 EulerAngles() const { return Quat::ToEuler(Rotation()); }
    void SetEulerAngles(const Vector3& e) { SetRotation(Quat::Euler(e)); }
    const Matrix4& LocalToWorldMatrix() const;
    Matrix4 WorldToLocalMatrix() const;

    Vector3 Forward() const { return Rotation() * Vec3::Forward; }
    Vector3 Right() const { return Rotation() * Vec3::Right; }
    Vector3 Up() const { return Rotation() * Vec3::Up; }
    void SetForward(const Vector3& f) { SetRotation(Quat::LookRotation(f, Vec3::Up)); }

    Vector3 TransformPoint(const Vector3& p) const;
    Vector3 InverseTransformPoint(const Vector3& p) const;
    Vector3 TransformDirection(const Vector3& d) const { return Rotation() * d; }
    Vector3 InverseTransformDirection(const Vector3& d) const { return glm::inverse(Rotation()) * d; }
    Vector3 TransformVector(const Vector3& v) const;

    // Rotates by Euler degrees, about the local axes (self) or the world axes.
    void Rotate(const Vector3& eulerDegrees, bool worldSpace = false);
    void Translate(const Vector3& delta, bool worldSpace = false);
    void LookAt(const Vector3& worldTarget, const Vector3& up = Vec3::Up);

    // Bumped on every change of the world placement of this transform (its own or an
    // ancestor's). Systems that mirror transforms (physics, rendering) compare it with the
    // version they last synced.
    uint32_t WorldVersion() const { return _worldVersion; }
    // Watches stay with the transform, not its copies; the mirror removes its watch before the
    // transform goes away.
    void AddWatch(TransformWatch& w);
    void RemoveWatch(TransformWatch& w);

    void VisitFields(FieldVisitor& v) override;

protected:
    friend class GameObject;
    friend class Runtime;
    friend struct detail::SiblingSlot;

private:
    void MarkDirty();
    void UpdateWorld() const;
    void DetachFromParent();
    void AttachTo(Transform* parent, int index);

    Transform* _parent = nullptr;
    detail::SiblingList<Transform> _children;
    int _siblingIndex = -1;  // place in the parent's children, or in the scene's roots
    Vector3 _localPosition{0.0f};
    Quaternion _localRotation{1, 0, 0, 0};
    Vector3 _localScale{1.0f};

    mutable Matrix4 _world{1.0f};
    mutable Quaternion _worldRotation{1, 0, 0, 0};
    mutable Vector3 _lossyScale{1.0f};
    mutable bool _dirty = true;
    uint32_t _worldVersion = 1;
    TransformWatch* _watches{};
};

}  // namespace Engine
