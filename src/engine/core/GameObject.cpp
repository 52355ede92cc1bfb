/*
 * Builds scene nodes, attaches their components and looks nodes up by name or tag. Create puts a
 * new root into its scene first and then has the Runtime refresh its active state; SetActive goes
 * through the same refresh. Both AddComponent forms end in AttachComponent, which sets the back
 * pointers before it tells the Runtime. The Transform made by the constructor skips that notice
 * and takes index 0.
 */
#include "engine/core/GameObject.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"

namespace Engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {
    auto t = std::make_unique<Transform>();
    _transform = t.get();
    t->_gameObject = this;
    t->_type = &TypeOf<Transform>();
    _components.push_back(std::move(t));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Scene* scene) {
    Runtime* rt = Runtime::Current();
    if (!rt) {
        Log::Error("GameObject::Create(\"" + name + "\") without a running engine");
        return nullptr;
    }
    if (!scene) scene = rt->Scenes().SceneForNewObjects();
    auto* go = new GameObject(std::move(name));
    go->_scene = scene;
    if (scene) scene->_roots.Append(go);
    // Comes after the scene and root list are set: _activeInHierarchy starts false although
    // _activeSelf is true.
    rt->RefreshActive(go);
    return go;
}

void GameObject::SetActive(bool value) {
    if (_activeSelf == value || !IsAlive()) return;
    _activeSelf = value;
    if (auto* rt = Runtime::Current()) rt->RefreshActive(this);
}

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        Log::Error("A game object can only be in one layer. The layer needs to be in the range [0...31]: '" + Name() +
                   "' was given " + std::to_string(layer));
        return;
    }
    _layer = layer;
}

Component* GameObject::AddComponent(const ComponentType& type) {
    if (!type.create) {
        Log::Error("Cannot add component of type " + type.name + " to '" + Name() + "': the type cannot be created");
        return nullptr;
    }
    // The template overload rejects Transform at compile time; here the type is known only at run
    // time.
    if (type.cppType == &typeid(Transform)) {
        Log::Error("'" + Name() + "' already has a Transform");
        return nullptr;
    }
    return AttachComponent(type.create(), type);
}

// The component must not be null. Ownership passes to _components, and raw stays valid when that
// vector grows because only the unique_ptrs move.
Component* GameObject::AttachComponent(std::unique_ptr<Component> c, const ComponentType& type) {
    Component* raw = c.get();
    raw->_gameObject = this;
    raw->_type = &type;
    _components.push_back(std::move(c));
    if (auto* rt = Runtime::Current()) rt->OnComponentAttached(raw);
    return raw;
}

// Changes the _scene pointers of the whole subtree but no scene's root list.
void GameObject::SetSceneRecursive(Scene* scene) {
    _scene = scene;
    for (Transform* c : _transform->Children()) c->gameObject()->SetSceneRecursive(scene);
}

GameObject* GameObject::Find(const std::string& name) {
    GameObject* found = nullptr;
    ForEachSceneObject(
        [&](GameObject* g) {
            // The walk has no early exit, so testing found keeps the first match instead of the
            // last.
            if (!found && g->Name() == name) found = g;
        },
        false);
    return found;
}

GameObject* GameObject::FindWithTag(const std::string& tag) {
    GameObject* found = nullptr;
    ForEachSceneObject(
        [&](GameObject* g) {
            if (!found && g->_tag == tag) found = g;
        },
        false);
    return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(const std::string& tag) {
    std::vector<GameObject*> out;
    ForEachSceneObject(
        [&](GameObject* g) {
            if (g->_tag == tag) out.push_back(g);
        },
        false);
    return out;
}

}  // namespace Engine
