/*
 * Creates, lists and tears down scenes, either at once or through a queue that Tick works off one
 * operation at a time. Both load paths meet in BuildNow, which lists a scene before its objects
 * exist and marks it loaded only when they are about to wake; both unload paths meet in UnloadNow.
 * A scene pointer may outlive its scene, so queued work looks it up in _scenes before using it.
 * The calls that build or destroy go through Runtime::Current().
 */
#include "engine/core/SceneManager.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> fn) {
    if (_done) fn(*this);
    else _completed.push_back(std::move(fn));
}

void AsyncOperation::Finish() {
    _progress = 1.0f;
    _done = true;
    // _done is already set, so a callback that registers another one has it run at once instead of
    // growing this list. Moving the list out also lets go of what the callbacks captured once they
    // have run.
    auto callbacks = std::move(_completed);
    for (auto& fn : callbacks) fn(*this);
}

SceneManager::SceneManager()
    : _persistent(std::make_unique<Scene>(-1, "DontDestroyOnLoad", Scene::Kind::Persistent)),
      _templates(std::make_unique<Scene>(-1, "Templates", Scene::Kind::Templates)) {
    _persistent->_loaded = true;
    // The template store counts as loaded too; its kind is what keeps RunsObjects false. Neither
    // hidden scene goes into _scenes, so Single loads and SceneCount pass them by.
    _templates->_loaded = true;
    // Like any engine, there is always a scene to put new objects in.
    auto untitled = std::make_unique<Scene>(-1, "Untitled", Scene::Kind::Build);
    untitled->_loaded = true;
    _active = untitled.get();
    _scenes.push_back(std::move(untitled));
}

SceneManager::~SceneManager() = default;

void SceneManager::RegisterBuildScene(int index, std::string name, Builder builder, Preparer prepare, BuildAhead ahead) {
    if (index < 0) {
        Log::Error("Build scene index must be 0 or more, got " + std::to_string(index));
        return;
    }
    // Indices may arrive in any order and leave gaps: index 5 on an empty table makes six entries,
    // and 0 to 4 stay unset, so HasBuildScene refuses them although BuildSceneCount counts them.
    // Registering an index again replaces its entry.
    if (static_cast<size_t>(index) >= _build.size()) _build.resize(static_cast<size_t>(index) + 1);
    _build[static_cast<size_t>(index)] = {std::move(name), std::move(builder), std::move(prepare), std::move(ahead), true};
}

bool SceneManager::HasBuildScene(int index) const {
    return index >= 0 && static_cast<size_t>(index) < _build.size() && _build[static_cast<size_t>(index)].set;
}

int SceneManager::BuildSceneCount() const { return static_cast<int>(_build.size()); }

static void LogUnknownScene(int index) {
    Log::Error("Scene with build index: " + std::to_string(index) +
               " couldn't be loaded because it has not been added to the build settings");
}

// The index must have passed HasBuildScene, as nothing is checked here. With spread, the returned
// scene may not be built yet; use the built callback to learn when it is.
Scene* SceneManager::BuildNow(int index, bool spread, std::function<void(Scene*)> built) {
    // Good only during this call, since a later registration can reallocate _build. The build step
    // below therefore takes its own copy of the builder.
    auto& entry = _build[static_cast<size_t>(index)];
    auto scene = std::make_unique<Scene>(index, entry.name, Scene::Kind::Build);
    Scene* raw = scene.get();
    _scenes.push_back(std::move(scene));
    Runtime* rt = Runtime::Current();
    // Objects are built inactive-in-hierarchy (the scene is not yet loaded), then wake
    // together in execution order.
    auto copy = [this, rt, raw, builder = entry.builder]() -> std::vector<Component*> {
        if (builder) builder(*raw);
        // The builder may have caused this scene to be unloaded, in which case raw dangles and
        // there is nothing to wake.
        if (!Holds(raw)) return {};
        return rt->TakeActivation([raw, rt] {
            raw->_loaded = true;
            std::vector<GameObject*> roots = raw->RootObjects();
            for (GameObject* g : roots)
                if (g->IsAlive()) rt->RefreshActive(g);
        });
    };
    // The callback gets null when the scene was unloaded before its build ended.
    auto done = [this, raw, built = std::move(built)] {
        if (built) built(Holds(raw) ? raw : nullptr);
    };
    std::function<bool()> ahead = spread && entry.ahead ? entry.ahead() : nullptr;
    rt->BuildScene(std::move(copy), std::move(done), spread, std::move(ahead));
    return raw;
}

// Compares addresses only and never reads through the argument, so a pointer to a destroyed scene
// can be passed.
bool SceneManager::Holds(const Scene* scene) const {
    return std::any_of(_scenes.begin(), _scenes.end(), [&](auto& s) { return s.get() == scene; });
}

Scene* SceneManager::LoadScene(int index, LoadSceneMode mode) {
    if (!HasBuildScene(index)) {
        LogUnknownScene(index);
        return nullptr;
    }
    if (mode == LoadSceneMode::Single) {
        // UnloadNow erases from _scenes, so the loop runs over a copy of the pointers.
        std::vector<Scene*> old;
        for (auto& s : _scenes) old.push_back(s.get());
        for (Scene* s : old) UnloadNow(s);
    }
    Scene* s = BuildNow(index);
    if (mode == LoadSceneMode::Single || !_active) _active = s;
    return s;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int index, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    if (!HasBuildScene(index)) {
        LogUnknownScene(index);
        op->Finish();
        return op;
    }
    // Each scene held now gets its own unload, queued ahead of the load. With two scenes and an
    // empty queue that is 2 + 2 ticks of unloading, so the build starts on the 7th tick at the
    // earliest.
    if (mode == LoadSceneMode::Single) {
        std::vector<Scene*> old;
        for (auto& s : _scenes) old.push_back(s.get());
        for (Scene* s : old) {
            Pending p{false, s->_buildIndex, s, 0, std::make_shared<AsyncOperation>()};
            _pending.push_back(p);
        }
    }
    _pending.push_back({true, index, nullptr, 0, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(int index) {
    return UnloadSceneAsync(GetSceneByBuildIndex(index));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    auto op = std::make_shared<AsyncOperation>();
    // The hidden scenes are not in _scenes, so they are refused here just like null or an already
    // unloaded scene.
    bool known = std::any_of(_scenes.begin(), _scenes.end(), [&](auto& s) { return s.get() == scene; });
    if (!scene || !known) {
        Log::Error("Scene to unload is invalid");
        op->Finish();
        return op;
    }
    _pending.push_back({false, scene->_buildIndex, scene, 0, op});
    return op;
}

void SceneManager::Tick() {
    // One operation at a time, in request order, as an engine's loading thread would.
    if (_pending.empty()) return;
    Pending& p = _pending.front();
    int frames = p.load ? LoadFrames : UnloadFrames;
    ++p.frame;
    // The step function is made on the load's first tick at the front of the queue, not when it
    // was requested. A missing preparer or a null step counts as prepared.
    if (p.load && !p.prepared) {
        if (!p.prepareStep) {
            const Preparer& prepare = _build[static_cast<size_t>(p.index)].prepare;
            if (prepare) p.prepareStep = prepare();
        }
        p.prepared = !p.prepareStep || p.prepareStep();
    }
    if (p.frame < frames || (p.load && !p.prepared)) {
        // A load reports 1/3, then 2/3, and completes on its third tick. If preparation is still
        // running then, 3/3 is capped and progress stays at 0.9 until it ends.
        p.op->_progress = std::min(static_cast<float>(p.frame) / static_cast<float>(frames), 0.9f);
        return;
    }
    // Copied and removed before any work, because p dies with the erase and completion callbacks
    // may queue new operations.
    Pending done = p;
    _pending.erase(_pending.begin());
    if (done.load) {
        std::shared_ptr<AsyncOperation> op = done.op;
        // The operation finishes from this callback, even if the scene was lost on the way, so the
        // load returns without reaching the Finish below. The new scene becomes active only if
        // none is, as after the unloads of a Single load.
        BuildNow(done.index, true, [this, op](Scene* s) {
            if (!_active && s) _active = s;
            op->Finish();
        });
        return;
    } else {
        // A direct LoadScene may have unloaded the target while this waited; the operation then
        // just finishes.
        bool known = std::any_of(_scenes.begin(), _scenes.end(), [&](auto& s) { return s.get() == done.scene; });
        if (known) UnloadNow(done.scene);
    }
    done.op->Finish();
}

void SceneManager::UnloadNow(Scene* scene) {
    Runtime* rt = Runtime::Current();
    scene->_loaded = false;
    // A copy, so that destroying objects cannot disturb the loop by changing the scene's own list.
    std::vector<GameObject*> roots = scene->RootObjects();
    for (GameObject* g : roots) rt->DestroyNow(g);
    scene->_valid = false;
    PickActiveAfterUnload(scene);
    std::unique_ptr<Scene> owned;
    for (auto it = _scenes.begin(); it != _scenes.end(); ++it)
        if (it->get() == scene) {
            owned = std::move(*it);
            _scenes.erase(it);
            break;
        }
    if (rt && owned) {
        // Systems hear of it while the Scene object still exists.
        rt->NotifySceneUnloaded(*owned);
    }
}

void SceneManager::PickActiveAfterUnload(Scene* unloaded) {
    if (_active != unloaded) return;
    _active = nullptr;
    // The earliest loaded scene still held takes over. If there is none, _active stays null until
    // a load or SceneForNewObjects fills it.
    for (auto& s : _scenes)
        if (s.get() != unloaded && s->_loaded) {
            _active = s.get();
            break;
        }
}

Scene* SceneManager::SceneForNewObjects() {
    if (_active) return _active;
    auto untitled = std::make_unique<Scene>(-1, "Untitled", Scene::Kind::Build);
    untitled->_loaded = true;
    _active = untitled.get();
    _scenes.push_back(std::move(untitled));
    return _active;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    // The persistent and template scenes are refused by kind, although both are marked loaded.
    if (!scene || !scene->_loaded || scene->_kind != Scene::Kind::Build) return false;
    _active = scene;
    return true;
}

Scene* SceneManager::GetSceneByBuildIndex(int index) const {
    for (auto& s : _scenes)
        if (s->_buildIndex == index && s->_loaded) return s.get();
    return nullptr;
}

// Includes a scene whose build is still under way, as BuildNow lists it first.
int SceneManager::SceneCount() const { return static_cast<int>(_scenes.size()); }

Scene* SceneManager::GetSceneAt(int i) const {
    return i >= 0 && i < SceneCount() ? _scenes[static_cast<size_t>(i)].get() : nullptr;
}

std::vector<Scene*> SceneManager::SearchableScenes() const {
    std::vector<Scene*> out;
    for (auto& s : _scenes)
        if (s->_loaded) out.push_back(s.get());
    // The template store is left out, so searches do not come across templates.
    out.push_back(_persistent.get());
    return out;
}

void SceneManager::DontDestroyOnLoad(GameObject* obj) {
    if (!obj) return;
    Transform* root = obj->transform()->Root();
    if (root != obj->transform()) {
        Log::Warning("DontDestroyOnLoad only works for root GameObjects or components on root GameObjects.");
        return;
    }
    GameObject* g = root->gameObject();
    if (g->GetScene() == _persistent.get()) return;
    // The root lists hold only roots, so one removal and one append move the whole tree, while the
    // scene pointer has to be changed on the children as well.
    if (Scene* s = g->GetScene()) s->_roots.Remove(g);
    g->SetSceneRecursive(_persistent.get());
    _persistent->_roots.Append(g);
}

void SceneManager::DestroyAll() {
    Runtime* rt = Runtime::Current();
    // Waiting operations are dropped without being finished, so their callbacks do not run here.
    _pending.clear();
    std::vector<Scene*> all;
    for (auto& s : _scenes) all.push_back(s.get());
    for (Scene* s : all) UnloadNow(s);
    // These two scenes lose their objects but stay in place themselves.
    for (Scene* s : {_persistent.get(), _templates.get()}) {
        std::vector<GameObject*> roots = s->RootObjects();
        for (GameObject* g : roots) rt->DestroyNow(g);
    }
}

}  // namespace Engine
