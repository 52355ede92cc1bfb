#pragma once
// Base of every component of which a scene holds exactly one. `class X : public Singleton<X>`.
//
// X::I() never returns null: it returns the live instance, else the first X found in the loaded
// scenes (inactive objects included), else a new scene object named "X" carrying a new X.
// The creation step (Awake) claims the slot; a second live instance warns and destroys its own
// scene object. Subclasses that override Awake call Singleton<X>::Awake() first (setting
// PersistAcrossScenes just before, when they want to survive scene loads).
#include <string>

#include "core/Scripts.h"
#include "core/services/TypeNames.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace CoreTemplate::Scripts::Core {

template <class T>
class Singleton : public Engine::Behaviour {
public:
    static T* I();
    // The live instance, or null when there is none: no search, nothing created (for callers
    // that also work in scenes without one).
    static T* Existing() { return _instance.Get(); }

    void Awake() override;

protected:
    Singleton() = default;

    // When true the instance's scene object is moved to the scene that survives scene loads.
    // Set it before running the base creation step.
    bool PersistAcrossScenes = false;

private:
    // The current instance; a destroyed one reads as null.
    static inline Engine::Ref<T> _instance;
};

template <class T>
T* Singleton<T>::I() {
    if (!_instance) _instance = Engine::FindObjectOfType<T>(true);
    if (!_instance) {
        Engine::GameObject* go = Engine::GameObject::Create(SimpleNameOf<T>());
        T* created = go->AddComponent<T>();
        _instance = created;
    }
    return _instance.Get();
}

template <class T>
void Singleton<T>::Awake() {
    T* self = static_cast<T*>(this);
    if (!_instance) {
        _instance = self;
        if (PersistAcrossScenes) Engine::Runtime::Current()->Scenes().DontDestroyOnLoad(gameObject());
    } else if (_instance.Get() != self) {
        Engine::Log::Warning("An instance of " + SimpleNameOf<T>() + " already exists. Destroying object!");
        Engine::Object::Destroy(gameObject());
    }
    // Else I() found this component before its creation step: nothing to do (no persistence).
}

}  // namespace CoreTemplate::Scripts::Core
