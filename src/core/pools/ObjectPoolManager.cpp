/*
 * Builds one ScenePool per usable authored description and stores it by title. Awake resolves each
 * type name to a run-time type; InitializePool then creates the pool, which copies its template
 * only when a take finds nothing idle. Elements are held as plain engine objects, either the scene
 * object itself or one of its components, and GetSceneObject leads from either back to the object
 * that is switched on, switched off or destroyed. OnDestroy empties the pools and drops them.
 */
#include "core/pools/ObjectPoolManager.h"

#include <stdexcept>

#include "core/services/Log.h"
#include "engine/core/Log.h"
#include "engine/render/ParticleSystem.h"

namespace CoreTemplate::Scripts::Core {

SLURP_COMPONENT(ObjectPoolManager, "ObjectPoolManager");

namespace {
constexpr int MaxIdleElements = 10000;

// Component types match exactly: a pool hands out the class its description names.
Engine::Component* FindExact(Engine::GameObject* go, const Engine::ComponentType& type) {
    // A derived class does not match. Pool<T> casts the element to T without a check, relying on
    // this exact match and on GetPool's comparison of the element type.
    for (auto& c : go->Components())
        if (c->IsAlive() && !c->IsDestroyRequested() && c->Type().cppType && *c->Type().cppType == *type.cppType) return c.get();
    return nullptr;
}

// "Gameplay.SlimePart" and "Gameplay::SlimePart" name the same class.
std::string Dotted(std::string name) {
    // Each "::" pair becomes one dot and a lone colon is kept, so "A::B" and "A.B" both give
    // "A.B".
    std::string out;
    for (size_t i = 0; i < name.size(); ++i) {
        if (name[i] == ':' && i + 1 < name.size() && name[i + 1] == ':') {
            out += '.';
            ++i;
        } else {
            out += name[i];
        }
    }
    return out;
}
}  // namespace

// ---- ScenePool ---------------------------------------------------------------------------

ScenePool::ScenePool(const SerializableObjectPool& config, const std::type_info& elementType,
                     const Engine::ComponentType* componentType, Engine::Scene* scene)
    : _template(config.objectTemplate),
      _templateName(config.objectTemplate && config.objectTemplate->Root() ? config.objectTemplate->Root()->Name() : ""),
      _elementType(&elementType),
      _componentType(componentType),
      _scene(scene),
      _pool({[this] { return Create(); },
             [](Engine::Ref<Engine::Object> e) { ObjectPoolManager::GetSceneObject(e.Get())->SetActive(true); },
             [](Engine::Ref<Engine::Object> e) { ObjectPoolManager::GetSceneObject(e.Get())->SetActive(false); },
             [](Engine::Ref<Engine::Object> e) { Engine::Object::Destroy(ObjectPoolManager::GetSceneObject(e.Get())); },
             [](const Engine::Ref<Engine::Object>& e) { return static_cast<bool>(e); }, false, config.initialCapacity,
             MaxIdleElements}) {}

Engine::Object* ScenePool::Get() {
    Engine::Ref<Engine::Object> e = _pool.Get();
    return e.Get();
}

// The pool is built with its duplicate check off, so callers must release an element once per
// take; a second release would leave it idle twice and let two takers receive it. A null or
// destroyed element makes GetSceneObject throw before anything is stored.
void ScenePool::Release(Engine::Object* element) { _pool.Release(Engine::Ref<Engine::Object>(element)); }

// Makes one new element for ObjectPool::Get. An empty result fails the pool's isAlive test, so it
// is passed on to the taker without being counted or activated.
Engine::Ref<Engine::Object> ScenePool::Create() {
    Engine::GameObject* root = _template ? _template->Root() : nullptr;
    if (!root) {
        Engine::Log::Error("Pool of \"" + _templateName + "\" has no object template to copy.");
        return {};
    }
    Engine::GameObject* copy = Engine::InstantiateInScene(root, _scene);
    if (!copy) return {};
    copy->SetName(root->Name());  // exactly the template's name: AutoReturnToPool finds its pool by it
    // Without a component type the pool's element is the scene object itself; otherwise it is the
    // component found on the copy's root object.
    if (!_componentType) return Engine::Ref<Engine::Object>(copy);
    if (Engine::Component* c = FindExact(copy, *_componentType)) return Engine::Ref<Engine::Object>(c);
    std::string typeName = SimpleTypeName(*_elementType);
    Log::Error("Component of type " + typeName + " not found in prefab " + root->Name() + ".");
    if (!_reportedMissing) {
        // Bad content: say so once, the game goes on with nothing handed out.
        _reportedMissing = true;
        Engine::Log::Warning("Pool template \"" + root->Name() + "\" has no " + typeName + " component.");
    }
    return {};
}

// ---- ObjectPoolManager ---------------------------------------------------------------------

void ObjectPoolManager::VisitFields(Engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    Engine::Field(v, "poolConfigurations", poolConfigurations);
}

void ObjectPoolManager::Awake() {
    Singleton::Awake();
    // A description whose type cannot be resolved is reported and skipped; the remaining ones
    // still get their pools.
    for (const SerializableObjectPool& config : poolConfigurations) {
        const std::type_info* type = nullptr;
        const Engine::ComponentType* componentType = nullptr;
        if (!ResolveType(config.typeFullName, type, componentType)) {
            Log::Error("Failed to get type for " + config.typeFullName + ". Ensure it's the correct name.");
            Engine::Log::Warning("Pool \"" + config.title + "\": no component type named \"" + config.typeFullName + "\".");
            continue;
        }
        InitializePool(config, *type, componentType);
    }
}

void ObjectPoolManager::OnDestroy() {
    // Clear destroys idle elements only, those still taken are left alone. Dropping the shared
    // pointers afterwards makes outstanding Pool handles test as empty, since they hold weak
    // pointers.
    for (auto& [title, pool] : _pools) pool->Clear();
    _pools.clear();
}

// Tries the fixed aliases first, then the registry's own lookup, then a comparison of qualified
// names. On success `type` is set; `componentType` stays null only for "GameObject", which tells
// ScenePool to skip the component search.
bool ObjectPoolManager::ResolveType(const std::string& name, const std::type_info*& type,
                                    const Engine::ComponentType*& componentType) const {
    if (name == "ParticleSystem" || name == "Particle" || name == "Particles") {
        type = &typeid(Engine::ParticleSystem);
        componentType = &Engine::TypeOf<Engine::ParticleSystem>();
        return true;
    }
    if (name == "GameObject") {
        type = &typeid(Engine::GameObject);
        componentType = nullptr;
        return true;
    }
    componentType = Engine::ComponentRegistry::Find(name);
    if (!componentType) {
        // Both sides go through Dotted, so an authored name may use dots or "::". The loop runs to
        // the end, so the last match would win.
        for (const Engine::ComponentType* t : Engine::ComponentRegistry::All())
            if (t->cppType && Dotted(QualifiedTypeName(*t->cppType)) == Dotted(name)) componentType = t;
    }
    // FindExact dereferences cppType, so an entry without it must not reach a pool.
    if (!componentType || !componentType->cppType) return false;
    type = componentType->cppType;
    return true;
}

void ObjectPoolManager::InitializePool(const SerializableObjectPool& config, const std::type_info& type,
                                       const Engine::ComponentType* componentType) {
    // A later description with the same title replaces the earlier pool.
    _pools[config.title] = std::make_shared<ScenePool>(config, type, componentType, gameObject()->GetScene());
}

void ObjectPoolManager::ReportMissingPool(const std::string& typeName) {
    Log::Warning("Pool for type " + typeName + " not found!");
}

// Throws instead of returning null, which is why the pool's callbacks use the result without
// testing it.
Engine::GameObject* ObjectPoolManager::GetSceneObject(Engine::Object* object) {
    if (object && object->IsAlive()) {
        if (auto* go = dynamic_cast<Engine::GameObject*>(object)) return go;
        if (auto* c = dynamic_cast<Engine::Component*>(object)) return c->gameObject();
    }
    throw std::runtime_error("Can't get GameObject from Object");
}

}  // namespace CoreTemplate::Scripts::Core
