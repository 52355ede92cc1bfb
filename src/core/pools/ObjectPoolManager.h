#pragma once
// The scene's named object pools, built from the authored descriptions at creation:
//
//     auto pool = ObjectPoolManager::I()->GetPool<SlimePart>("SlimePart");
//     if (pool) { SlimePart* part = pool.Get(); ...; pool.Release(part); }
//
// A pool copies its template on demand (the copy keeps the template's exact name), activates
// an element when taken and deactivates it when returned; it keeps up to 10000 idle elements.
// Copies are made in the manager's own scene, so they die with it.
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "core/Scripts.h"
#include "core/pools/ObjectPool.h"
#include "core/pools/SerializableObjectPool.h"
#include "core/services/Singleton.h"

namespace CoreTemplate::Scripts::Core {

// One pool of the manager; elements are engine objects of one run-time type.
class ScenePool {
public:
    ScenePool(const SerializableObjectPool& config, const std::type_info& elementType, const Engine::ComponentType* componentType,
              Engine::Scene* scene);
    const std::type_info& ElementType() const { return *_elementType; }
    Engine::Object* Get();
    void Release(Engine::Object* element);
    void Clear() { _pool.Clear(); }
    int CountInactive() const { return _pool.CountInactive(); }
    int CountAll() const { return _pool.CountAll(); }

private:
    Engine::Ref<Engine::Object> Create();

    std::shared_ptr<const Engine::Template> _template;
    std::string _templateName;
    const std::type_info* _elementType;
    const Engine::ComponentType* _componentType;  // null for bare scene objects
    Engine::Scene* _scene;
    ObjectPool<Engine::Ref<Engine::Object>> _pool;
    bool _reportedMissing = false;
};

// A typed handle on a pool; empty when the pool does not exist (or is gone with its manager).
template <class T>
class Pool {
public:
    Pool() = default;
    explicit Pool(std::weak_ptr<ScenePool> pool) : _pool(std::move(pool)) {}
    explicit operator bool() const { return !_pool.expired(); }
    // Takes an element (activated); null when the template lacks the element's component.
    T* Get() {
        auto p = _pool.lock();
        return p ? static_cast<T*>(p->Get()) : nullptr;
    }
    // Returns an element (deactivated).
    void Release(T* element) {
        if (auto p = _pool.lock()) p->Release(element);
    }
    int CountInactive() const {
        auto p = _pool.lock();
        return p ? p->CountInactive() : 0;
    }

private:
    std::weak_ptr<ScenePool> _pool;
};

class ObjectPoolManager : public Singleton<ObjectPoolManager> {
public:
    // Authored.
    std::vector<SerializableObjectPool> poolConfigurations;

    void VisitFields(Engine::FieldVisitor& v) override;
    void Awake() override;
    void OnDestroy() override;

    // The pool stored under `title` if its element type is T; otherwise nothing.
    template <class T>
    Pool<T> GetPool(const std::string& title);

    template <class T>
    void InitializePool(const SerializableObjectPool& config);

    // The scene object of a scene object or component. Throws std::runtime_error
    // "Can't get GameObject from Object" for anything else or a destroyed object.
    static Engine::GameObject* GetSceneObject(Engine::Object* object);

private:
    void InitializePool(const SerializableObjectPool& config, const std::type_info& type,
                        const Engine::ComponentType* componentType);
    bool ResolveType(const std::string& typeFullName, const std::type_info*& type,
                     const Engine::ComponentType*& componentType) const;
    static void ReportMissingPool(const std::string& typeName);

    std::unordered_map<std::string, std::shared_ptr<ScenePool>> _pools;
};

template <class T>
Pool<T> ObjectPoolManager::GetPool(const std::string& title) {
    auto it = _pools.find(title);
    if (it == _pools.end()) {
        ReportMissingPool(SimpleNameOf<T>());
        return {};
    }
    if (it->second->ElementType() != typeid(T)) return {};
    return Pool<T>(it->second);
}

template <class T>
void ObjectPoolManager::InitializePool(const SerializableObjectPool& config) {
    const Engine::ComponentType* ct = nullptr;
    if constexpr (!std::is_same_v<T, Engine::GameObject>) ct = &Engine::TypeOf<T>();
    InitializePool(config, typeid(T), ct);
}

}  // namespace CoreTemplate::Scripts::Core
