#pragma once
// Build scenes by index, loaded and unloaded additively over a few frames with progress.
// Content registers how each build index is built (a template of objects, or code).
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Scene.h"

namespace Engine {

class GameObject;

enum class LoadSceneMode { Single, Additive };

// Progress of a scene load or unload: 0..1, done when finished.
class AsyncOperation {
public:
    float Progress() const { return _progress; }
    bool IsDone() const { return _done; }
    // Called once when done (at once when already done).
    void OnCompleted(std::function<void(AsyncOperation&)> fn);

private:
    friend class SceneManager;
    void Finish();
    float _progress = 0;
    bool _done = false;
    std::vector<std::function<void(AsyncOperation&)>> _completed;
};

class SceneManager {
public:
    using Builder = std::function<void(Scene&)>;
    // Work a build can do ahead while an async load waits (reading and parsing its files), a
    // piece per frame so no frame carries it all: a fresh step function per load, called once
    // a frame until it returns true. The build waits for it (past LoadFrames when need be).
    using Preparer = std::function<std::function<bool()>()>;
    // Work a spread build does first, behind the loading screen, before the scene's objects
    // are made (decoding what they will show, say): a fresh step function per build, or null
    // for nothing to do. A build done at once goes without it.
    using BuildAhead = std::function<std::function<bool()>()>;

    // Frames a load and an unload take (progress rises evenly over them).
    static constexpr int LoadFrames = 3;
    static constexpr int UnloadFrames = 2;

    SceneManager();
    ~SceneManager();

    // Content: how build index `index` is made. The builder creates the scene's objects with
    // GameObject::Create(name, &scene) or Instantiate(..., &scene); they all wake up together
    // (Awake/OnEnable in execution order) after the builder returns.
    void RegisterBuildScene(int index, std::string name, Builder builder, Preparer prepare = nullptr,
                            BuildAhead ahead = nullptr);
    bool HasBuildScene(int index) const;
    int BuildSceneCount() const;

    // Loads at once (Single unloads every other build scene first). Null with an error when
    // the index is not a build scene.
    Scene* LoadScene(int index, LoadSceneMode mode = LoadSceneMode::Single);
    // Never null: an unknown index logs an error and returns an operation that is already done.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int index, LoadSceneMode mode = LoadSceneMode::Additive);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(int index);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

    Scene* GetActiveScene() const { return _active; }
    // The active scene, or a new empty "Untitled" one when no build scene is loaded.
    Scene* SceneForNewObjects();
    // False (and nothing changes) when the scene is not loaded.
    bool SetActiveScene(Scene* scene);
    // The first loaded scene with that index, or null.
    Scene* GetSceneByBuildIndex(int index) const;
    int SceneCount() const;  // loaded build scenes
    Scene* GetSceneAt(int i) const;
    // Loaded build scenes, then the persistent scene: the scenes searches look through.
    std::vector<Scene*> SearchableScenes() const;

    Scene* PersistentScene() const { return _persistent.get(); }
    Scene* TemplateScene() const { return _templates.get(); }
    // Moves a root object (or the root of its tree) to the persistent scene.
    void DontDestroyOnLoad(GameObject* obj);

    // Runtime: advances pending operations once per frame.
    void Tick();
    // Runtime shutdown: destroys every scene's objects.
    void DestroyAll();

private:
    struct BuildEntry {
        std::string name;
        Builder builder;
        Preparer prepare;
        BuildAhead ahead;
        bool set = false;
    };
    struct Pending {
        bool load;
        int index;
        Scene* scene;  // unload target
        int frame = 0;
        std::shared_ptr<AsyncOperation> op;
        std::function<bool()> prepareStep;  // loads: the build's preparation under way
        bool prepared = false;
    };
    // Makes the scene and builds it: at once, or spread over held frames (see Runtime) when
    // `spread`; `built` runs once every object has woken.
    Scene* BuildNow(int index, bool spread = false, std::function<void(Scene*)> built = nullptr);
    bool Holds(const Scene* scene) const;
    void UnloadNow(Scene* scene);
    void PickActiveAfterUnload(Scene* unloaded);

    std::vector<BuildEntry> _build;
    std::vector<std::unique_ptr<Scene>> _scenes;  // loaded build scenes, in load order
    std::unique_ptr<Scene> _persistent;
    std::unique_ptr<Scene> _templates;
    Scene* _active = nullptr;
    std::vector<Pending> _pending;
};

}  // namespace Engine
