#pragma once
// The running engine: scenes, objects' lifecycle, time, routines, delayed calls and the
// systems (physics, tweens, rendering...). One Runtime exists at a time; it is reachable as
// Runtime::Current() for the static accessors (Time, Random, scene searches...).
//
// One frame, Step(dt):
//   1. time advances (dt cut to MaximumDeltaTime, then scaled); systems' OnFrameBegin (input)
//   2. pending Start calls
//   3. physics steps of the fixed delta through an accumulator of scaled time; each step:
//      FixedUpdate callbacks, systems' OnFixedStep (simulation and trigger callbacks),
//      routines waiting for the fixed update
//   4. pending Start calls (objects made during the physics steps)
//   5. Update callbacks
//   6. routines and delayed calls that are due; scene loading and unloading progress
//   7. systems' OnLateFrame (tweens)
//   8. LateUpdate callbacks
//   9. systems' OnRender
//  10. end-of-frame routines; systems' OnFrameEnd
//  11. deferred destruction
// Spread builds: with RuntimeSettings::loadSliceMs above 0, an async scene load builds its
// scene (the copy of its objects, then each component's Awake and OnEnable, and the load work
// they hand over, see AddLoadWork) in slices of about that many milliseconds. The frame whose
// step 6 began the build stops there, and the next Steps are held: each only builds on, with
// time, input, callbacks, routines, tweens and rendering all standing still, until the frame
// that began it goes on from step 7 (in a Step of its own). The game sees exactly the steps of
// a build done at once: the held Steps are frames for the screen (which keeps its last
// picture), not for the game.
// Activation: Awake then OnEnable per component, in execution order, when an object becomes
// active in the hierarchy; all objects of one Instantiate or one scene load wake together.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Routine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/System.h"

namespace Engine {

struct RuntimeSettings {
    float fixedDeltaTime = 0.02f;       // seconds per physics step
    float maximumDeltaTime = 1.0f / 3;  // longest frame taken into game time, seconds
    uint32_t seed = 12345;              // global Random
    std::string dataPath;               // saves, preferences, analytics; empty: the user's data dir
    std::string assetsPath;             // the assets/ folder; empty: found next to the binary
    std::string version = GameVersion();  // the project version in CMakeLists.txt
    bool headless = true;  // no window: null renderer and audio
    // Work per held frame of a spread scene build, ms; 0 builds every scene in the frame it
    // loads (fixed-step runs that count frames keep their frames' meaning).
    float loadSliceMs = 0;
    // False: the UI pages (glyphs, packed pictures) keep their layout but no pixels, for runs
    // where nothing draws them (headless play without pictures, the bot benchmark).
    bool uiPagePixels = true;
    // Developer tools (debug screen, debug keys): on in Debug builds, off in every other build
    // type unless the runner asks for them (--debug).
    bool debugBuild = DeveloperBuild();

    // Whether this binary carries the developer tools without --debug: a Debug build, or one
    // configured with SLURP_DEVELOPER_TOOLS=ON.
    static bool DeveloperBuild();
    static const char* GameVersion();
};

class Runtime {
public:
    explicit Runtime(RuntimeSettings settings = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    // The live runtime. Null when none exists.
    static Runtime* Current() { return s_current; }

    // Runs one frame of `realDeltaSeconds`.
    void Step(float realDeltaSeconds);
    // Runs `frames` frames of `frameSeconds` each (tests, headless runs).
    void StepFrames(int frames, float frameSeconds = 1.0f / 60.0f);
    // Steps until `done()` or `maxFrames`; returns whether done() became true.
    bool StepUntil(const std::function<bool()>& done, int maxFrames, float frameSeconds = 1.0f / 60.0f);

    const RuntimeSettings& Settings() const { return _settings; }
    SceneManager& Scenes() { return *_scenes; }

    // Systems are created on first use and live as long as the runtime.
    template <class T>
    T& GetSystem();
    template <class T>
    T* FindSystem() const;

    // --- time ---------------------------------------------------------------------------
    struct TimeState {
        float deltaTime = 0, unscaledDeltaTime = 0, timeScale = 1;
        float fixedDeltaTime = 0.02f, maximumDeltaTime = 1.0f / 3;
        double time = 0, unscaledTime = 0, realtime = 0, fixedTime = 0;
        uint64_t frameCount = 0;
        bool inFixedStep = false;
    };
    TimeState& TimeData() { return _time; }
    RandomStream& GlobalRandom() { return _random; }

    // --- application --------------------------------------------------------------------
    struct AppState {
        int targetFrameRate = -1;
        int vSyncCount = 1;
        int qualityLevel = 3;
        bool focused = true;
        bool quitRequested = false;
        bool debugBuild = false;  // from RuntimeSettings::debugBuild
        std::string dataPath;
        std::string layerNames[32];
        int screenWidth = 1080;  // pixels; the window runner keeps these current
        int screenHeight = 1920;
        Vector4 safeArea{0, 0, 1080, 1920};  // x, y (from the bottom), width, height
        float dpi = 160;
    };
    AppState& App() { return _app; }
    // The runner reports focus and pause changes; components with the callbacks hear them.
    void SetFocused(bool focused);
    void SetPaused(bool paused);

    // --- objects (used by GameObject, Component and Instantiate) ----------------------------
    void OnComponentAttached(Component* c);
    // Recomputes activeInHierarchy of `g`'s tree from its parent and runs the callbacks.
    void RefreshActive(GameObject* g);
    void OnBehaviourEnabledChanged(Behaviour* b, bool enabled);
    void NotifySceneUnloaded(Scene& scene);
    void RequestDestroy(Object* obj, float delaySeconds);
    void DestroyNow(Object* obj);
    // Copies `original`'s tree under `parent` (or at the root of `scene`, the active scene when
    // null), keeping the original's world placement when `worldStays`, or at `pos`/`rot`.
    GameObject* InstantiateTree(const GameObject* original, Transform* parent, Scene* scene, bool worldStays, const Vector3* pos,
                                const Quaternion* rot);
    void BeginActivationBatch() { ++_batchDepth; }
    void EndActivationBatch();

    // --- routines and delayed calls -----------------------------------------------------
    RoutineHandle StartRoutine(Behaviour* owner, Routine routine);
    void StopRoutine(const RoutineHandle& handle);
    void StopRoutinesOf(const Component* owner);
    void Invoke(Behaviour* owner, const std::string& name, float delay, float repeat, std::function<void()> fn);
    void CancelInvoke(const Behaviour* owner, const std::string* name);
    bool IsInvoking(const Behaviour* owner, const std::string& name) const;
    size_t RunningRoutineCount() const;

    // --- spread builds ----------------------------------------------------------------------
    // Work a component hands to the scene build it wakes in (a level to lay out, say): `step`
    // is called until it returns true. In a spread build it runs over the following slices
    // before the next component wakes (and before this one's OnEnable), so hand it over as the
    // last thing Awake does; anywhere else it runs to the end at once. A `heavy` step (one that
    // may take most of a slice) starts a slice of its own. Work handed over by a running step
    // runs before what was queued.
    void AddLoadWork(std::function<bool()> step, bool heavy = false);
    // A spread build is under way: the next Step is held.
    bool Holding() const { return _job != nullptr; }
    // The last Step was held or began a spread build: it ran no rendering.
    bool LastStepHeld() const { return _lastStepHeld; }
    // The held Steps so far (frames the screen showed while a build went on).
    uint64_t HeldSteps() const { return _heldSteps; }

    // Scene manager: builds a scene: `copy` makes its objects and returns the components that
    // wake (see TakeActivation); `done` runs once every one has woken. Spread in slices when
    // `spread` and loadSliceMs allow, else at once; a spread build runs the load work `ahead`
    // before the copy (a build at once goes without it).
    void BuildScene(std::function<std::vector<Component*>()> copy, std::function<void()> done, bool spread,
                    std::function<bool()> ahead = nullptr);
    // Runs `activate` (which makes objects active) with their Awake/OnEnable held back, and
    // returns the components that would have woken, in waking order.
    std::vector<Component*> TakeActivation(const std::function<void()>& activate);

    // Counts for tests and benchmarks.
    size_t UpdateListSize() const;

private:
    struct HookList {
        // Buckets by execution order; a removed entry leaves a hole until compaction.
        std::map<int, std::vector<Component*>> buckets;
        size_t holes = 0;
        int slotIndex;  // which Component::_slots entry
        void Add(Component* c);
        void Remove(Component* c);
        void Compact();
        template <class F>
        void Dispatch(F&& f);
    };
    struct InvokeEntry {
        Behaviour* owner;
        detail::LifeToken life;
        std::string name;
        double due;
        float repeat;
        std::function<void()> fn;
        bool cancelled = false;
    };
    struct DelayedDestroy {
        Ref<Object> obj;
        double due;
    };

    struct LoadWork {
        std::function<bool()> step;
        bool heavy = false;
    };
    // A scene build under way: the copy, then the components to wake, one at a time (Awake,
    // then the load work it handed over, then OnEnable).
    struct LoadJob {
        std::function<std::vector<Component*>()> copy;
        std::function<void()> done;
        bool spread = false;
        bool copied = false;
        std::vector<Ref<Component>> wake;
        size_t next = 0;
        bool awoken = false;  // wake[next] is past its Awake
        std::vector<LoadWork> work;   // front first
        std::vector<LoadWork> added;  // handed over by the step running now
    };
    // Runs `job` on: to the end, or in a spread job for about one slice. True when complete.
    bool RunLoadJob(LoadJob& job);
    void FinishFrame();

    void RunPendingStarts();
    void Activate(std::vector<Component*>& comps);
    static void SortForWaking(std::vector<Component*>& comps);
    void CollectActivation(GameObject* g, std::vector<Component*>& out);
    void CollectDeactivation(GameObject* g, std::vector<Component*>& out);
    void EnableComponent(Component* c);
    void DisableComponent(Component* c);
    void RegisterHooks(Component* c);
    void UnregisterHooks(Component* c);
    void ResumeRoutines(detail::WaitKind phase);
    void RunInvokes();
    void RunDeferredDestruction();
    void DestroyGameObjectNow(GameObject* g);
    void DestroyComponentNow(Component* c);
    void DriveRoutine(const std::shared_ptr<detail::RoutineEntry>& e);
    void DestroyFrames(detail::RoutineEntry& e);
    void ListRoutine(detail::RoutineEntry& e);
    void UnlistRoutine(detail::RoutineEntry& e);
    void StopRoutinesOf(const std::vector<Component*>& owners);
    friend struct detail::WaitAwaiter;
    // Copies the objects of `src`'s tree with fresh components (`comps`, each from `originals`).
    GameObject* CloneTree(const GameObject* src, std::vector<std::pair<const Object*, Object*>>& map,
                          std::vector<Component*>& comps, std::vector<const Component*>& originals, bool isRoot);
    const std::vector<System*>& SortedSystems();
    template <class F>
    void ForEachSystem(F&& f);

    static Runtime* s_current;

    RuntimeSettings _settings;
    TimeState _time;
    AppState _app;
    RandomStream _random;
    std::unique_ptr<SceneManager> _scenes;

    HookList _fixedUpdate{{}, 0, 0};
    HookList _update{{}, 0, 1};
    HookList _lateUpdate{{}, 0, 2};
    std::vector<Ref<Component>> _pendingStart;

    int _batchDepth = 0;
    std::vector<Component*> _batch;

    std::vector<std::shared_ptr<detail::RoutineEntry>> _routines;
    struct OwnedRoutines {
        detail::RoutineEntry* first = nullptr;  // each owner's unfinished routines, in start order
        detail::RoutineEntry* last = nullptr;
    };
    std::unordered_map<const Component*, OwnedRoutines> _routinesByOwner;
    bool _inEndOfFrame = false;
    uint64_t _fixedStepsDone = 0;
    std::vector<InvokeEntry> _invokes;
    std::vector<InvokeEntry> _invokesAdded;
    bool _runningInvokes = false;

    std::vector<Ref<Object>> _destroyQueue;
    std::vector<DelayedDestroy> _delayedDestroy;

    std::unordered_map<std::type_index, std::unique_ptr<System>> _systems;
    mutable std::vector<System*> _systemBySlot;  // by detail::SystemSlot<T>(): the map's quick index
    bool _tearingDown = false;                    // systems going: look-ups take the map again
    std::vector<System*> _systemOrder;
    bool _systemsDirty = false;
    uint64_t _nextOrder = 1;
    double _fixedAccumulator = 0;

    std::unique_ptr<LoadJob> _job;         // a spread build under way
    LoadJob* _runningJob = nullptr;        // the build whose units run now
    bool _jobComplete = false;             // _job is built: the next Step finishes its frame
    bool _lastStepHeld = false;
    uint64_t _heldSteps = 0;
};

namespace detail {
// A small number for each system type, handed out on its first look-up: systems are asked for
// hundreds of times a frame, and a number indexes where a type's name would be hashed.
size_t NextSystemSlot();
template <class T>
size_t SystemSlot() {
    static const size_t slot = NextSystemSlot();
    return slot;
}
}  // namespace detail

template <class T>
T& Runtime::GetSystem() {
    const size_t slot = detail::SystemSlot<T>();
    if (slot < _systemBySlot.size() && _systemBySlot[slot]) return static_cast<T&>(*_systemBySlot[slot]);
    T* found;
    if (auto it = _systems.find(typeid(T)); it != _systems.end()) {
        found = static_cast<T*>(it->second.get());
    } else {
        auto sys = std::make_unique<T>();
        found = sys.get();
        _systems.emplace(typeid(T), std::move(sys));
        _systemsDirty = true;
    }
    if (found && !_tearingDown) {
        if (_systemBySlot.size() <= slot) _systemBySlot.resize(slot + 1, nullptr);
        _systemBySlot[slot] = found;
    }
    return *found;
}

template <class T>
T* Runtime::FindSystem() const {
    const size_t slot = detail::SystemSlot<T>();
    if (slot < _systemBySlot.size() && _systemBySlot[slot]) return static_cast<T*>(_systemBySlot[slot]);
    auto it = _systems.find(typeid(T));
    T* found = it == _systems.end() ? nullptr : static_cast<T*>(it->second.get());
    if (found && !_tearingDown) {
        if (_systemBySlot.size() <= slot) _systemBySlot.resize(slot + 1, nullptr);
        _systemBySlot[slot] = found;
    }
    return found;
}

// ---- object creation and searches (free functions, as engine code reads them) ----------

// Copies a template tree (or any object's tree). `parent` null: the root goes to `scene`
// (the active scene when null). Null original: an error and null.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr, bool worldPositionStays = false);
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
GameObject* InstantiateInScene(const GameObject* original, Scene* scene);

// The copy of `original`'s object; returns the component of the copy that corresponds.
template <class T>
T* Instantiate(const T* original, Transform* parent = nullptr, bool worldPositionStays = false);
template <class T>
T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation, Transform* parent = nullptr);

// Loaded scenes (and the persistent scene), in hierarchy order; templates never.
template <class T>
T* FindObjectOfType(bool includeInactive = false);
template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive = false);
void ForEachSceneObject(const std::function<void(GameObject*)>& f, bool includeInactive);

namespace detail {
Component* CorrespondingComponent(const Component* original, GameObject* copyRoot);
}

template <class T>
T* Instantiate(const T* original, Transform* parent, bool worldPositionStays) {
    GameObject* copy = Instantiate(original ? original->gameObject() : nullptr, parent, worldPositionStays);
    return copy ? dynamic_cast<T*>(detail::CorrespondingComponent(original, copy)) : nullptr;
}

template <class T>
T* Instantiate(const T* original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    GameObject* copy = Instantiate(original ? original->gameObject() : nullptr, position, rotation, parent);
    return copy ? dynamic_cast<T*>(detail::CorrespondingComponent(original, copy)) : nullptr;
}

template <class T>
T* FindObjectOfType(bool includeInactive) {
    T* found = nullptr;
    ForEachSceneObject(
        [&](GameObject* g) {
            if (!found) found = g->GetComponent<T>();
        },
        includeInactive);
    return found;
}

template <class T>
std::vector<T*> FindObjectsOfType(bool includeInactive) {
    std::vector<T*> out;
    ForEachSceneObject([&](GameObject* g) { g->GetComponents(out); }, includeInactive);
    return out;
}

}  // namespace Engine
