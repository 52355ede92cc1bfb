/*
 * Keeps the transform tree and the cached world placement of its nodes. Setters write only local
 * values, converting from world space through the parent when needed, and end in MarkDirty, which
 * flags the whole subtree, bumps versions and queues watches. World getters go through
 * UpdateWorld, which rebuilds a flagged cache from the parent chain on demand. A node with a
 * parent sits in that parent's child list, while a root sits in its scene's list, so hierarchy
 * changes handle both cases.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {

// ---- hierarchy ---------------------------------------------------------------------------

Transform* Transform::Root() {
    Transform* t = this;
    while (t->_parent) t = t->_parent;
    return t;
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) {
        Log::Error("Transform child out of bounds: index " + std::to_string(index) + " of '" + Name() + "'");
        return nullptr;
    }
    return _children.Items()[static_cast<size_t>(index)];
}

bool Transform::IsChildOf(const Transform* ancestor) const {
    // The walk starts at this transform itself, which is why SetParent can use it to refuse both
    // self-parenting and cycles.
    for (const Transform* t = this; t; t = t->_parent)
        if (t == ancestor) return true;
    return false;
}

int& detail::SiblingSlot::operator()(Transform* t) const { return t->_siblingIndex; }
// A root's place lives in its transform, so the scene's root list and child lists share one index
// field.
int& detail::SiblingSlot::operator()(GameObject* g) const { return g->transform()->_siblingIndex; }

int Transform::GetSiblingIndex() const {
    if (_parent) {
        // With children A, B, C and A removed, C still holds index 2 until this call renumbers it
        // to 1.
        _parent->_children.Items();  // closes holes, so the place counts live siblings only
        return _siblingIndex;
    }
    Scene* s = gameObject()->GetScene();
    if (!s || _siblingIndex < 0) return 0;
    s->_roots.Items();
    return _siblingIndex;
}

template <class T>
static void MoveWithin(detail::SiblingList<T>& list, T* item, int index) {
    // An item that is in no list has no place to move from, and inserting it here would add it to
    // a list it never joined.
    if (detail::SiblingSlot{}(item) < 0) return;
    // The index counts the siblings left after removal: moving A to 1 in A, B, C gives B, C and
    // then B, A, C.
    list.Remove(item);
    list.Insert(item, static_cast<size_t>(std::max(index, 0)));
}

void Transform::SetSiblingIndex(int index) {
    if (_parent) {
        MoveWithin(_parent->_children, this, index);
    } else if (Scene* s = gameObject()->GetScene()) {
        MoveWithin(s->_roots, gameObject(), index);
    }
}

// Insert clamps the index to the end of the list, so a huge value means last.
void Transform::SetAsLastSibling() { SetSiblingIndex(1 << 30); }
void Transform::SetAsFirstSibling() { SetSiblingIndex(0); }

Transform* Transform::Find(std::string_view path) const {
    // An empty path returns this transform. Each level takes the first child with a matching name
    // and never backtracks, so with two children named "Body" only the first is searched for
    // "Mouth".
    const Transform* cur = this;
    while (!path.empty() && cur) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* c : cur->Children())
            if (c->gameObject()->Name() == part) {
                next = c;
                break;
            }
        cur = next;
        // Without a slash the part was the whole rest, so the path becomes empty and the loop
        // ends; "Body/Mouth" leaves "Mouth" for the next round.
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(cur);
}

// The object's scene is left as it is, so AttachTo(nullptr, ...) can make a detached child a root
// of the same scene.
void Transform::DetachFromParent() {
    GameObject* go = gameObject();
    if (_parent) {
        _parent->_children.Remove(this);
        _parent = nullptr;
    } else if (Scene* s = go->GetScene()) {
        s->_roots.Remove(go);
    }
}

void Transform::AttachTo(Transform* parent, int index) {
    GameObject* go = gameObject();
    if (parent) {
        _parent = parent;
        auto& c = parent->_children;
        // Any index outside the current children, such as the -1 SetParent passes, appends.
        if (index < 0 || index >= static_cast<int>(c.Size())) c.Append(this);
        else c.Insert(this, static_cast<size_t>(index));
        if (parent->gameObject()->GetScene() != go->GetScene()) go->SetSceneRecursive(parent->gameObject()->GetScene());
    } else {
        Scene* s = go->GetScene();
        // An object without a scene joins the running engine's scene for new objects; with no
        // runtime it stays in no list. For roots `index` is not used.
        if (!s && Runtime::Current()) {
            s = Runtime::Current()->Scenes().SceneForNewObjects();
            go->SetSceneRecursive(s);
        }
        if (s) s->_roots.Append(go);
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    // A null parent on an object with no scene is not a no-op: it goes on so that AttachTo can
    // give it a scene.
    if (parent == _parent && (parent || gameObject()->GetScene())) return;
    if (parent && parent->IsChildOf(this)) {
        Log::Error("Cannot make '" + parent->Name() + "' the parent of '" + Name() + "': it is one of its descendants.");
        return;
    }
    Vector3 wp{0}, ws{1};
    Quaternion wr{1, 0, 0, 0};
    // World values must be read before detaching, because a stale cache would afterwards be
    // rebuilt without the old parent.
    if (worldPositionStays) {
        wp = Position();
        wr = Rotation();
        ws = LossyScale();
    }
    DetachFromParent();
    AttachTo(parent, -1);
    if (worldPositionStays) {
        if (_parent) {
            _localPosition = Vector3(glm::inverse(_parent->LocalToWorldMatrix()) * Vector4(wp, 1.0f));
            _localRotation = glm::normalize(glm::inverse(_parent->Rotation()) * wr);
            Vector3 ps = _parent->LossyScale();
            // World scale 6 under a parent scale of 2 gives local 3; an axis the parent flattens
            // to 0 gets 0 instead of a division by zero.
            _localScale = {ps.x != 0 ? ws.x / ps.x : 0, ps.y != 0 ? ws.y / ps.y : 0, ps.z != 0 ? ws.z / ps.z : 0};
        } else {
            _localPosition = wp;
            _localRotation = wr;
            _localScale = ws;
        }
    }
    // Needed even when the local values did not change, since the new parent alone can move the
    // whole subtree.
    MarkDirty();
    if (auto* rt = Runtime::Current()) rt->RefreshActive(gameObject());
}

// ---- local and world ---------------------------------------------------------------------

void Transform::MarkDirty() {
    // The version moves on every change, even when the world values were not read since the
    // last one: a mirror (physics) may have recorded the version after writing the pose itself.
    _dirty = true;
    ++_worldVersion;
    for (TransformWatch* w = _watches; w; w = w->next) {
        if (w->queued) continue;
        w->queued = true;
        // Remembering the place lets RemoveWatch find the entry without searching the queue.
        w->queuedAt = w->queue->size();
        w->queue->push_back(w);
    }
    // Descendants derive from this placement, so they are flagged too. This keeps the rule
    // UpdateWorld relies on: a clean transform has no dirty ancestor.
    _children.ForEach([](Transform* c) { c->MarkDirty(); });
}

void Transform::AddWatch(TransformWatch& w) {
    w.next = _watches;
    _watches = &w;
}

void Transform::RemoveWatch(TransformWatch& w) {
    for (TransformWatch** link = &_watches; *link; link = &(*link)->next)
        if (*link == &w) {
            *link = w.next;
            break;
        }
    w.next = nullptr;
    // The entry is nulled, not erased, so the places stored by other watches stay right; whoever
    // reads the queue must expect nulls. The checks cover a queue that was emptied or refilled
    // meanwhile.
    if (w.queued && w.queuedAt < w.queue->size() && (*w.queue)[w.queuedAt] == &w) (*w.queue)[w.queuedAt] = nullptr;
    w.queued = false;
}

void Transform::UpdateWorld() const {
    if (!_dirty) return;
    // Scale applies first, then rotation, then translation: with position x 10, scale 2 and no
    // rotation, local x 1 lands at 12.
    Matrix4 local =
        glm::translate(Matrix4(1.0f), _localPosition) * glm::mat4_cast(_localRotation) * glm::scale(Matrix4(1.0f), _localScale);
    if (_parent) {
        // The parent's cache may be stale as well, so it is refreshed before its fields are read
        // directly.
        _parent->UpdateWorld();
        _world = _parent->_world * local;
        _worldRotation = glm::normalize(_parent->_worldRotation * _localRotation);
        // Multiplied per axis without regard to rotation, so it is only approximate below a
        // rotated, unevenly scaled parent.
        _lossyScale = _parent->_lossyScale * _localScale;
    } else {
        _world = local;
        _worldRotation = _localRotation;
        _lossyScale = _localScale;
    }
    _dirty = false;
}

void Transform::SetLocalPosition(const Vector3& p) {
    _localPosition = p;
    MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
    // Stored rotations are kept at unit length, which the matrix conversion and the products in
    // UpdateWorld expect.
    _localRotation = glm::normalize(q);
    MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
    _localScale = s;
    MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
    _localPosition = p;
    _localRotation = glm::normalize(q);
    MarkDirty();
}

Vector3 Transform::Position() const {
    UpdateWorld();
    return Vector3(_world[3]);
}
Quaternion Transform::Rotation() const {
    UpdateWorld();
    return _worldRotation;
}
Vector3 Transform::LossyScale() const {
    UpdateWorld();
    return _lossyScale;
}
// The reference points at the cache, so its contents change when the matrix is next rebuilt; copy
// it to keep an old value.
const Matrix4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return _world;
}
Matrix4 Transform::WorldToLocalMatrix() const { return glm::inverse(LocalToWorldMatrix()); }

void Transform::SetPosition(const Vector3& p) {
    // Under an unrotated, unscaled parent at x 10, world x 12 is stored as local 2.
    _localPosition = _parent ? Vector3(glm::inverse(_parent->LocalToWorldMatrix()) * Vector4(p, 1.0f)) : p;
    MarkDirty();
}

void Transform::SetRotation(const Quaternion& q) {
    _localRotation = glm::normalize(_parent ? glm::inverse(_parent->Rotation()) * q : q);
    MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
    if (_parent) {
        _localPosition = Vector3(glm::inverse(_parent->LocalToWorldMatrix()) * Vector4(p, 1.0f));
        _localRotation = glm::normalize(glm::inverse(_parent->Rotation()) * q);
    } else {
        _localPosition = p;
        _localRotation = glm::normalize(q);
    }
    MarkDirty();
}

// A w of 1 lets the translation apply to points; TransformVector uses 0, which drops it but keeps
// rotation and scale.
Vector3 Transform::TransformPoint(const Vector3& p) const { return Vector3(LocalToWorldMatrix() * Vector4(p, 1.0f)); }
Vector3 Transform::InverseTransformPoint(const Vector3& p) const { return Vector3(WorldToLocalMatrix() * Vector4(p, 1.0f)); }
Vector3 Transform::TransformVector(const Vector3& v) const { return Vector3(LocalToWorldMatrix() * Vector4(v, 0.0f)); }

void Transform::Rotate(const Vector3& euler, bool worldSpace) {
    Quaternion r = Quat::Euler(euler);
    // Multiplying on the left turns about the world axes, on the right about the object's own.
    if (worldSpace) SetRotation(r * Rotation());
    else SetLocalRotation(_localRotation * r);
}

void Transform::Translate(const Vector3& delta, bool worldSpace) {
    SetPosition(Position() + (worldSpace ? delta : TransformDirection(delta)));
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
    Vector3 d = target - Position();
    // A target at the same spot gives no direction, so the rotation is left alone.
    if (glm::length(d) < 1e-6f) return;
    SetRotation(Quat::LookRotation(d, up));
}

void Transform::VisitFields(FieldVisitor& v) {
    Field(v, "localPosition", _localPosition);
    Field(v, "localRotation", _localRotation);
    Field(v, "localScale", _localScale);
    // The visitor gets the fields themselves, past the setters, so the unit length and the dirty
    // flag are restored here.
    _localRotation = glm::normalize(_localRotation);
    MarkDirty();
}

}  // namespace Engine
