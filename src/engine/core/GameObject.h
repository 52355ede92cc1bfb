#pragma once
// A scene object: a named node with a Transform and components, active or not, with a tag
// and a layer. Scene objects are created and owned by the engine (`GameObject::Create`,
// `Instantiate`); hold them through Ref<GameObject>.
#include <memory>
#include <string>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Transform.h"

namespace Engine {

class Scene;

class GameObject final : public Object {
public:
    // Creates an active object at the root of `scene` (the active scene when null).
    static GameObject* Create(std::string name = "GameObject", Scene* scene = nullptr);
    ~GameObject() override;

    Transform* transform() const { return _transform; }
    Scene* GetScene() const { return _scene; }

    bool activeSelf() const { return _activeSelf; }
    bool activeInHierarchy() const { return _activeInHierarchy; }
    void SetActive(bool value);

    const std::string& Tag() const { return _tag; }
    void SetTag(std::string tag) { _tag = std::move(tag); }
    bool CompareTag(const std::string& tag) const { return _tag == tag; }
    int Layer() const { return _layer; }
    // 0..31; other values are refused with an error.
    void SetLayer(int layer);

    // --- components ----------------------------------------------------------------------
    template <class T>
    T* AddComponent();
    // Adds a component of a type looked up by name (templates, pools). Null with an error
    // when the type cannot be created.
    Component* AddComponent(const ComponentType& type);
    const std::vector<std::unique_ptr<Component>>& Components() const { return _components; }

    template <class T>
    T* GetComponent() const;
    template <class T>
    void GetComponents(std::vector<T*>& out) const;
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent(bool includeInactive = false) const;
    // Visits this object and its descendants depth-first, parents before children.
    template <class F>
    void ForEachInTree(F&& f, bool includeInactive = true);

    // --- scene searches (loaded scenes, templates never included) ------------------------
    static GameObject* Find(const std::string& name);  // active objects only
    static GameObject* FindWithTag(const std::string& tag);
    static std::vector<GameObject*> FindGameObjectsWithTag(const std::string& tag);

    // Objects with a layer index; use LayerMask for names.
    bool InLayerMask(uint32_t mask) const { return (mask >> _layer) & 1u; }

private:
    friend class Runtime;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;
    explicit GameObject(std::string name);
    Component* AttachComponent(std::unique_ptr<Component> c, const ComponentType& type);
    void SetSceneRecursive(Scene* scene);

    Transform* _transform = nullptr;
    std::vector<std::unique_ptr<Component>> _components;  // [0] is the Transform
    Scene* _scene = nullptr;
    std::string _tag = "Untagged";
    int _layer = 0;
    bool _activeSelf = true;
    bool _activeInHierarchy = false;
    bool _destroying = false;
};

// ---- templates ------------------------------------------------------------------------

template <class T>
T* GameObject::AddComponent() {
    static_assert(!std::is_same_v<T, Transform>, "every object has exactly one Transform");
    return static_cast<T*>(AttachComponent(std::make_unique<T>(), TypeOf<T>()));
}

template <class T>
T* GameObject::GetComponent() const {
    for (auto& c : _components) {
        if (!c->IsAlive() || c->IsDestroyRequested()) continue;
        // The exact type needs no cast; a final type can be nothing else.
        const Component& comp = *c;  // typeid of a plain reference: no call inside it
        if (typeid(comp) == typeid(T)) return static_cast<T*>(c.get());
        if constexpr (!std::is_final_v<T>)
            if (auto* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T>
void GameObject::GetComponents(std::vector<T*>& out) const {
    for (auto& c : _components)
        if (auto* t = dynamic_cast<T*>(c.get()); t && c->IsAlive() && !c->IsDestroyRequested()) out.push_back(t);
}

template <class F>
void GameObject::ForEachInTree(F&& f, bool includeInactive) {
    if (!includeInactive && !_activeInHierarchy) return;
    f(this);
    // Index loop: the callback may add children.
    for (size_t i = 0; i < _transform->Children().size(); ++i)
        _transform->Children()[i]->gameObject()->ForEachInTree(f, includeInactive);
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !_activeInHierarchy) return nullptr;
    if (auto* t = GetComponent<T>()) return t;
    for (Transform* child : _transform->Children())
        if (auto* t = child->gameObject()->GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    const_cast<GameObject*>(this)->ForEachInTree([&](GameObject* g) { g->GetComponents(out); }, includeInactive);
    return out;
}

template <class T>
T* GameObject::GetComponentInParent(bool includeInactive) const {
    for (Transform* t = _transform; t; t = t->Parent()) {
        GameObject* g = t->gameObject();
        if (!includeInactive && !g->_activeInHierarchy) continue;
        if (auto* c = g->GetComponent<T>()) return c;
    }
    return nullptr;
}

template <class T>
T* Component::GetComponent() const {
    return _gameObject->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool inc) const {
    return _gameObject->GetComponentInChildren<T>(inc);
}
template <class T>
T* Component::GetComponentInParent(bool inc) const {
    return _gameObject->GetComponentInParent<T>(inc);
}
template <class T>
std::vector<T*> Component::GetComponentsInChildren(bool inc) const {
    return _gameObject->GetComponentsInChildren<T>(inc);
}

}  // namespace Engine
