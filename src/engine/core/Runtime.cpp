/*
 * Drives the engine's frame and the life of what runs in it. Step moves the clocks, runs the
 * fixed, normal and late updates, resumes routines and delayed calls, and ends with the deferred
 * destruction. Waking follows one path: RefreshActive or a scene build collects components, Awake
 * and OnEnable run, Start is queued, and only then does a component join the hook lists that the
 * updates walk. Callbacks are game code that may add, disable or destroy things midway, so the
 * steps re-check Refs and flags after calling out, and removals are marked first and swept later.
 */
#include "engine/core/Runtime.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <exception>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/internal/RoutineEntry.h"

namespace Engine {

Runtime* Runtime::s_current = nullptr;

// Counts 0, 1, 2 and so on for the whole process. The counter is not tied to a Runtime, so a
// number is not handed out again when one Runtime ends and another is created.
size_t detail::NextSystemSlot() {
    static size_t next = 0;
    return next++;
}

namespace {
// Engine callbacks never let an exception escape into the frame loop: it is logged with the
// component that threw it, and the frame goes on, as players expect of a shipped game.
template <class F>
void Guarded(Component* c, const char* what, F&& f) {
    try {
        f();
    } catch (const std::exception& ex) {
        Log::Error(std::string(ex.what()) + " (in " + c->Type().name + "." + what + " of '" + c->Name() + "')");
    } catch (...) {
        Log::Error(std::string("unknown exception (in ") + c->Type().name + "." + what + " of '" + c->Name() + "')");
    }
}
}  // namespace

// The seed is read from _settings because the parameter has already been moved from. Members
// initialise in declaration order, so _settings must stay declared before _random. One Runtime may
// follow another, since the destructor clears s_current, but two at once abort.
Runtime::Runtime(RuntimeSettings settings) : _settings(std::move(settings)), _random(_settings.seed) {
    if (s_current) {
        std::fprintf(stderr, "fatal: a second engine Runtime was created while one is running\n");
        std::abort();
    }
    s_current = this;
    _time.fixedDeltaTime = _settings.fixedDeltaTime;
    _time.maximumDeltaTime = _settings.maximumDeltaTime;
    _app.dataPath = _settings.dataPath;
    _app.debugBuild = _settings.debugBuild;
    _app.layerNames[0] = "Default";
    _app.layerNames[1] = "TransparentFX";
    _app.layerNames[2] = "Ignore Raycast";
    _app.layerNames[4] = "Water";
    _app.layerNames[5] = "UI";
    _scenes = std::make_unique<SceneManager>();
}

const char* RuntimeSettings::GameVersion() { return SLURP_VERSION; }

bool RuntimeSettings::DeveloperBuild() {
#ifdef SLURP_DEVELOPER_BUILD
    return true;
#else
    return false;
#endif
}

Runtime::~Runtime() {
    // A build still in progress is dropped here without its done() being called.
    _job.reset();
    _scenes->DestroyAll();
    // Entries that ended earlier have an empty stack, so destroying their frames again does
    // nothing. This comes after the scenes are gone, which works because unlisting uses the
    // owner's address only as a key.
    for (auto& e : _routines) DestroyFrames(*e);
    _routines.clear();
    _invokes.clear();
    _invokesAdded.clear();
    // Systems go last: components' OnDestroy may still talk to them. Reverse creation order.
    _tearingDown = true;
    // The slot table is emptied before the systems are freed, so it holds no pointer to a freed
    // one. The order is copied while all systems still live, because sorting calls Priority() on
    // them. It is then walked backwards: with priorities 0, 10 and 20, the system at 20 goes
    // first.
    _systemBySlot.clear();
    std::vector<System*> order = SortedSystems();
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
        for (auto& [key, sys] : _systems)
            if (sys.get() == *it) {
                sys.reset();
                break;
            }
    }
    _systems.clear();
    _scenes.reset();
    s_current = nullptr;
}

const std::vector<System*>& Runtime::SortedSystems() {
    // The cached order is rebuilt when flagged dirty or when its size no longer matches the map.
    // Lower priorities come first, and the stable sort leaves equal ones in the order the map
    // yields them.
    if (_systemsDirty || _systemOrder.size() != _systems.size()) {
        _systemOrder.clear();
        for (auto& [key, sys] : _systems) _systemOrder.push_back(sys.get());
        std::stable_sort(_systemOrder.begin(), _systemOrder.end(),
                         [](System* a, System* b) { return a->Priority() < b->Priority(); });
        _systemsDirty = false;
    }
    return _systemOrder;
}

// ---- the frame ---------------------------------------------------------------------------

template <class F>
void Runtime::ForEachSystem(F&& f) {
    // A system created inside a phase joins the order from the next call on; the index loop
    // keeps this one valid meanwhile.
    const std::vector<System*>& order = SortedSystems();
    const size_t n = order.size();
    for (size_t i = 0; i < n && i < _systemOrder.size(); ++i) f(_systemOrder[i]);
}

// Runs one frame, or one slice of a spread scene build. Say Step 1 begins a build and Step 2
// completes it: Step 3 then calls done() and finishes the frame that Step 1 began, and Step 4 is
// the next ordinary frame. The clocks and frameCount stand still in Steps 2 and 3.
void Runtime::Step(float realDelta) {
    _lastStepHeld = false;
    if (_job) {
        // A held frame: the build goes on, nothing else moves. Once it is complete, the frame
        // that began it goes on in the next Step (its drawing gets a frame of its own rather
        // than follow a slice of building).
        if (!_jobComplete) {
            _lastStepHeld = true;
            ++_heldSteps;
            _jobComplete = RunLoadJob(*_job);
            return;
        }
        _jobComplete = false;
        // The job leaves _job before done() runs, so done() may itself begin another spread build;
        // BuildScene refuses to spread while _job is set.
        std::unique_ptr<LoadJob> job = std::move(_job);
        if (job->done) job->done();
        FinishFrame();
        return;
    }
    TimeState& t = _time;
    // Written as a negated test so that NaN, which fails every comparison, also becomes 0 along
    // with negative values.
    if (!(realDelta >= 0.0f)) realDelta = 0.0f;
    // Only the game clocks are capped. With a maximum of 0.1, a frame of 0.5 s adds 0.1 to
    // unscaledTime but the full 0.5 to realtime.
    float unscaled = std::min(realDelta, t.maximumDeltaTime);
    ++t.frameCount;
    t.unscaledDeltaTime = unscaled;
    t.deltaTime = unscaled * t.timeScale;
    t.time += t.deltaTime;
    t.unscaledTime += unscaled;
    t.realtime += realDelta;

    ForEachSystem([](System* s) { s->OnFrameBegin(); });
    // Components enabled since the last frame get Start before their first FixedUpdate. The second
    // call, after the fixed steps, does the same for those enabled during the steps, ahead of
    // Update.
    RunPendingStarts();

    _fixedAccumulator += t.deltaTime;
    const double fixed = t.fixedDeltaTime;
    // Pays off accumulated time in whole steps. With a step of 0.02 and frames of 0.05, the first
    // frame runs two steps and keeps 0.01; the next has 0.06 and runs three. The 1e-9 lets a step
    // run when rounding leaves the sum a hair short, and the test for fixed > 0 prevents an
    // endless loop on a zero step.
    while (fixed > 0 && _fixedAccumulator + 1e-9 >= fixed) {
        _fixedAccumulator -= fixed;
        float frameDelta = t.deltaTime;
        t.inFixedStep = true;
        // Code that reads deltaTime during the step sees the step's length. The frame's own value
        // is put back before the loop goes on, as Update needs it.
        t.deltaTime = static_cast<float>(fixed);
        t.fixedTime += fixed;
        _fixedUpdate.Dispatch([](Component* c) { Guarded(c, "FixedUpdate", [c] { c->FixedUpdate(); }); });
        ForEachSystem([fixed](System* s) { s->OnFixedStep(static_cast<float>(fixed)); });
        ++_fixedStepsDone;
        ResumeRoutines(detail::WaitKind::FixedUpdate);
        t.deltaTime = frameDelta;
        t.inFixedStep = false;
    }

    RunPendingStarts();
    _update.Dispatch([](Component* c) { Guarded(c, "Update", [c] { c->Update(); }); });
    ResumeRoutines(detail::WaitKind::NextFrame);
    RunInvokes();
    _scenes->Tick();
    // A build begun earlier in this frame stops it here. Late updates, rendering and deferred
    // destruction run from FinishFrame once a later Step finds the build complete.
    if (_job) {
        _lastStepHeld = true;  // the rest of this frame waits for the build
        return;
    }
    FinishFrame();
}

void Runtime::FinishFrame() {
    ForEachSystem([](System* s) { s->OnLateFrame(); });
    _lateUpdate.Dispatch([](Component* c) { Guarded(c, "LateUpdate", [c] { c->LateUpdate(); }); });
    ForEachSystem([](System* s) { s->OnRender(); });

    _inEndOfFrame = true;
    ResumeRoutines(detail::WaitKind::EndOfFrame);
    _inEndOfFrame = false;
    ForEachSystem([](System* s) { s->OnFrameEnd(); });
    // Destruction comes after late updates and rendering, so an object marked during Update still
    // takes part in the rest of its last frame.
    RunDeferredDestruction();

    _fixedUpdate.Compact();
    _update.Compact();
    _lateUpdate.Compact();
    // Finished routines are swept here and not where they end, because ResumeRoutines walks this
    // vector by index while routines run.
    std::erase_if(_routines, [](auto& e) { return e->finished; });
}

void Runtime::StepFrames(int frames, float frameSeconds) {
    for (int i = 0; i < frames; ++i) Step(frameSeconds);
}

bool Runtime::StepUntil(const std::function<bool()>& done, int maxFrames, float frameSeconds) {
    // The condition is tested before each frame and once more after the last. With maxFrames 3
    // that is up to four tests and three Steps; with 0 it is a single test and no Step.
    for (int i = 0; i < maxFrames; ++i) {
        if (done()) return true;
        Step(frameSeconds);
    }
    return done();
}

size_t Runtime::UpdateListSize() const {
    size_t n = 0;
    for (auto& [order, v] : _update.buckets) n += v.size();
    // Removed entries stay in the buckets as nulls until Compact, so they are taken off the count:
    // ten slots with two holes give 8.
    return n - _update.holes;
}

void Runtime::SetFocused(bool focused) {
    // Repeating the current state notifies nobody. SetPaused has no such test and passes each call
    // on.
    if (_app.focused == focused) return;
    _app.focused = focused;
    ForEachSceneObject(
        [focused](GameObject* g) {
            for (auto& c : g->Components())
                if ((c->Type().hooks & HookApplicationFocus) && c->IsActiveAndEnabled())
                    Guarded(c.get(), "OnApplicationFocus", [&] { c->OnApplicationFocus(focused); });
        },
        false);
}

void Runtime::SetPaused(bool paused) {
    ForEachSceneObject(
        [paused](GameObject* g) {
            for (auto& c : g->Components())
                if ((c->Type().hooks & HookApplicationPause) && c->IsActiveAndEnabled())
                    Guarded(c.get(), "OnApplicationPause", [&] { c->OnApplicationPause(paused); });
        },
        false);
}

void Runtime::NotifySceneUnloaded(Scene& scene) {
    ForEachSystem([&scene](System* s) { s->OnSceneUnloaded(scene); });
}

// ---- hook lists --------------------------------------------------------------------------

void Runtime::HookList::Add(Component* c) {
    // The component stores its own position in this list, -1 when absent. That makes a second Add
    // harmless and lets Remove find the entry without a search. Within one executionOrder,
    // components run in the order they were added.
    if (c->_slots[slotIndex] >= 0) return;
    auto& v = buckets[c->Type().executionOrder];
    c->_slots[slotIndex] = static_cast<int32_t>(v.size());
    v.push_back(c);
}

void Runtime::HookList::Remove(Component* c) {
    int32_t slot = c->_slots[slotIndex];
    if (slot < 0) return;
    auto it = buckets.find(c->Type().executionOrder);
    if (it != buckets.end() && static_cast<size_t>(slot) < it->second.size() && it->second[static_cast<size_t>(slot)] == c) {
        // The slot is nulled rather than erased, so a Dispatch walking this bucket keeps its
        // indices. Compact closes the gaps later.
        it->second[static_cast<size_t>(slot)] = nullptr;
        ++holes;
    }
    c->_slots[slotIndex] = -1;
}

// Slides live entries over the holes and rewrites their stored positions: [A, null, B] becomes [A,
// B], and B's slot changes from 2 to 1. It must not run during a Dispatch, whose index would then
// skip entries that moved down.
void Runtime::HookList::Compact() {
    if (holes == 0) return;
    for (auto& [order, v] : buckets) {
        size_t w = 0;
        for (size_t r = 0; r < v.size(); ++r) {
            if (!v[r]) continue;
            v[r]->_slots[slotIndex] = static_cast<int32_t>(w);
            v[w++] = v[r];
        }
        v.resize(w);
    }
    holes = 0;
}

template <class F>
void Runtime::HookList::Dispatch(F&& f) {
    for (auto& [order, v] : buckets) {
        // Index loop: callbacks may add entries (appended, called this pass) or remove them
        // (nulled, skipped).
        for (size_t i = 0; i < v.size(); ++i)
            if (Component* c = v[i]) f(c);
    }
}

void Runtime::RegisterHooks(Component* c) {
    uint32_t h = c->Type().hooks;
    if (h & HookFixedUpdate) _fixedUpdate.Add(c);
    if (h & HookUpdate) _update.Add(c);
    if (h & HookLateUpdate) _lateUpdate.Add(c);
}

void Runtime::UnregisterHooks(Component* c) {
    _fixedUpdate.Remove(c);
    _update.Remove(c);
    _lateUpdate.Remove(c);
}

// ---- activation --------------------------------------------------------------------------

void Runtime::OnComponentAttached(Component* c) {
    // The running number records the order of attachment, which breaks ties when waking. On an
    // inactive object nothing more happens now; RefreshActive collects the component when the
    // object becomes active.
    c->_order = _nextOrder++;
    if (!c->gameObject()->activeInHierarchy()) return;
    if (_batchDepth > 0) {
        _batch.push_back(c);
        return;
    }
    std::vector<Component*> one{c};
    Activate(one);
}

void Runtime::EndActivationBatch() {
    // Batches nest, and only the outermost end wakes anything. The depth is 0 by the time Activate
    // runs, so it wakes the components instead of putting them back in the batch. The swap leaves
    // _batch empty for batches that callbacks open.
    if (--_batchDepth > 0) return;
    std::vector<Component*> batch;
    batch.swap(_batch);
    Activate(batch);
}

void Runtime::SortForWaking(std::vector<Component*>& comps) {
    // Lower executionOrder wakes first, then earlier attachment: a component with order -10
    // attached last still wakes before one with order 0 attached first.
    std::stable_sort(comps.begin(), comps.end(), [](Component* a, Component* b) {
        int oa = a->Type().executionOrder, ob = b->Type().executionOrder;
        return oa != ob ? oa < ob : a->_order < b->_order;
    });
}

// Wakes components one at a time, Awake followed directly by OnEnable, so an early component is
// enabled before a later one has seen Awake. Inside an open batch they are only collected. The
// _awoken and _enabledCalled flags make a component listed twice harmless.
void Runtime::Activate(std::vector<Component*>& comps) {
    if (_batchDepth > 0) {
        _batch.insert(_batch.end(), comps.begin(), comps.end());
        return;
    }
    SortForWaking(comps);
    // Keep the components alive-checkable while callbacks destroy things.
    std::vector<Ref<Component>> refs(comps.begin(), comps.end());
    for (auto& r : refs) {
        Component* c = r.Get();
        if (!c || c->_destroyed || !c->gameObject()->activeInHierarchy()) continue;
        if (!c->_awoken) {
            c->_awoken = true;
            Guarded(c, "Awake", [c] { c->Awake(); });
        }
        // Awake may have destroyed, deactivated, disabled or already enabled the component, so all
        // of it is tested again. The Ref comes first because c may no longer be valid when it is
        // null.
        if (r && c->gameObject()->activeInHierarchy() && c->IsEnabledSelf() && !c->_enabledCalled) EnableComponent(c);
    }
}

void Runtime::EnableComponent(Component* c) {
    // Set before the callback so that a component disabling itself inside OnEnable gets its
    // OnDisable. DisableComponent clears the flag, and the test after the callback then keeps the
    // component off the lists.
    c->_enabledCalled = true;
    Ref<Component> r(c);
    Guarded(c, "OnEnable", [c] { c->OnEnable(); });
    if (!r || !c->_enabledCalled) return;
    // A component that has had Start goes straight back on the hook lists. A new one is queued,
    // and RunPendingStarts registers it after Start, so its updates cannot come first.
    // _startQueued prevents a second queue entry when it is toggled off and on before Start.
    if (c->_started) {
        RegisterHooks(c);
    } else if (!c->_startQueued) {
        c->_startQueued = true;
        _pendingStart.emplace_back(c);
    }
}

void Runtime::DisableComponent(Component* c) {
    if (!c->_enabledCalled) return;
    // Cleared first, so a nested call from OnDisable returns at once. A queued Start is left in
    // place; RunPendingStarts skips it while this flag is false.
    c->_enabledCalled = false;
    UnregisterHooks(c);
    Guarded(c, "OnDisable", [c] { c->OnDisable(); });
}

// ---- scene builds -------------------------------------------------------------------------

std::vector<Component*> Runtime::TakeActivation(const std::function<void()>& activate) {
    // Runs `activate` with waking held back and returns the collected components in waking order,
    // so that a build can wake them one by one over several frames.
    BeginActivationBatch();
    activate();
    if (_batchDepth > 1) {
        // Inside someone else's batch: the components wake with it, as they always did.
        EndActivationBatch();
        return {};
    }
    // The depth is lowered by hand because EndActivationBatch would wake the components here.
    --_batchDepth;
    std::vector<Component*> out;
    out.swap(_batch);
    SortForWaking(out);
    return out;
}

void Runtime::BuildScene(std::function<std::vector<Component*>()> copy, std::function<void()> done, bool spread,
                         std::function<bool()> ahead) {
    // A scene build runs in three stages: queued work, then `copy`, which returns the components
    // to wake, then the waking itself; done() follows. A build that is not spread goes through all
    // of them before this call returns.
    auto job = std::make_unique<LoadJob>();
    job->copy = std::move(copy);
    job->done = std::move(done);
    // One build is spread at a time; one asked for inside another goes at once.
    job->spread = spread && _settings.loadSliceMs > 0 && !_job && !_runningJob;
    if (!job->spread) {
        RunLoadJob(*job);
        if (job->done) job->done();
        return;
    }
    // Being queued as work, `ahead` runs before the copy stage. Only a spread build runs it.
    if (ahead) job->work.push_back({std::move(ahead), false});
    _job = std::move(job);
    // The first slice runs at once, so a build that fits in one slice is over, done() included,
    // before this returns.
    if (!RunLoadJob(*_job)) return;  // the frame holds (see Step)
    std::unique_ptr<LoadJob> finished = std::move(_job);
    if (finished->done) finished->done();
}

void Runtime::AddLoadWork(std::function<bool()> step, bool heavy) {
    if (!step) return;
    // The step returns true when it has finished. In a spread build it is queued and may be called
    // over several frames; elsewhere it is repeated here until it returns true, so it must get
    // there without waiting for a later frame.
    if (_runningJob && _runningJob->spread) {
        _runningJob->added.push_back({std::move(step), heavy});
        return;
    }
    while (!step()) {
    }
}

// Returns true when the whole job is complete and false when the slice ran out. ranAny guarantees
// at least one unit of work per call, so the build advances even if a single unit takes longer
// than the budget. For a job that is not spread the time is never up.
bool Runtime::RunLoadJob(LoadJob& job) {
    using Clock = std::chrono::steady_clock;
    const auto start = Clock::now();
    const auto budget = std::chrono::duration<double, std::milli>(_settings.loadSliceMs);
    auto spent = [&] { return Clock::now() - start; };
    bool ranAny = false;
    auto sliceOver = [&] { return job.spread && spent() >= budget; };
    LoadJob* outer = _runningJob;
    _runningJob = &job;
    // Puts the outer job back on each way out. A build nested in a callback makes itself the
    // running job meanwhile, so work added there does not land in the outer build's queue.
    struct Restore {
        LoadJob*& slot;
        LoadJob* value;
        ~Restore() { slot = value; }
    } restore{_runningJob, outer};
    for (;;) {
        if (ranAny && sliceOver()) return false;
        if (!job.work.empty()) {
            // Heavy work opens a slice of its own rather than push one past its budget.
            if (job.spread && job.work.front().heavy && ranAny && spent() > budget / 4) return false;
            // Starts as true so that a step which throws is logged and dropped, not retried
            // without end.
            bool finished = true;
            try {
                finished = job.work.front().step();
            } catch (const std::exception& ex) {
                Log::Error(std::string("Load work failed: ") + ex.what());
            } catch (...) {
                Log::Error("Load work failed: unknown exception");
            }
            ranAny = true;
            if (finished) job.work.erase(job.work.begin());
            // New work goes in front, in the order it was added. If A in [A, B] adds X and Y
            // without finishing, the queue becomes [X, Y, A, B]. Steps add to a separate list
            // because the queue must not change while its front step is running, and A must be
            // erased before the insert, while it is still at the front.
            job.work.insert(job.work.begin(), std::make_move_iterator(job.added.begin()),
                            std::make_move_iterator(job.added.end()));
            job.added.clear();
            continue;
        }
        if (!job.copied) {
            job.copied = true;
            std::vector<Component*> comps = job.copy ? job.copy() : std::vector<Component*>{};
            // Kept as Refs because the game may destroy some of these components between slices.
            job.wake.assign(comps.begin(), comps.end());
            ranAny = true;
            continue;
        }
        if (job.next >= job.wake.size()) return true;
        // One component: Awake, the work it handed over, OnEnable (as Activate wakes them).
        Component* c = job.wake[job.next].Get();
        const bool skip = !c || c->_destroyed || !c->gameObject()->activeInHierarchy();
        if (!job.awoken) {
            // Remembers that this component had its Awake. If Awake handed over work, the loop
            // goes back to run it, perhaps over several slices, then returns to the same component
            // and continues with OnEnable.
            job.awoken = true;
            ranAny = true;
            if (!skip && !c->_awoken) {
                c->_awoken = true;
                Guarded(c, "Awake", [c] { c->Awake(); });
                job.work.insert(job.work.begin(), std::make_move_iterator(job.added.begin()),
                                std::make_move_iterator(job.added.end()));
                job.added.clear();
                if (!job.work.empty()) continue;
            }
        }
        // Looked up again since Awake may have destroyed it.
        c = job.wake[job.next].Get();
        if (!skip && c && c->gameObject()->activeInHierarchy() && c->IsEnabledSelf() && !c->_enabledCalled) EnableComponent(c);
        ++job.next;
        job.awoken = false;
    }
}

void Runtime::RunPendingStarts() {
    // Start may create or enable more components. They land in the emptied _pendingStart and are
    // started by the next round of this loop, within the same call.
    while (!_pendingStart.empty()) {
        std::vector<Ref<Component>> batch;
        batch.swap(_pendingStart);
        for (auto& r : batch) {
            Component* c = r.Get();
            if (!c) continue;
            c->_startQueued = false;
            // A component disabled or deactivated while queued is skipped with _startQueued
            // already cleared, so enabling it again queues it anew.
            if (c->_started || !c->_enabledCalled || !c->gameObject()->activeInHierarchy()) continue;
            c->_started = true;
            Guarded(c, "Start", [c] { c->Start(); });
            if (r && c->_enabledCalled) RegisterHooks(c);
        }
    }
}

void Runtime::CollectActivation(GameObject* g, std::vector<Component*>& out) {
    // Marks the whole subtree active before any callback runs, so the first Awake already sees its
    // children as active. Children switched off themselves are left out, along with what is below
    // them.
    g->_activeInHierarchy = true;
    for (auto& c : g->_components) out.push_back(c.get());
    for (Transform* child : g->_transform->Children()) {
        GameObject* cg = child->gameObject();
        if (cg->_activeSelf && !cg->_activeInHierarchy && cg->IsAlive()) CollectActivation(cg, out);
    }
}

void Runtime::CollectDeactivation(GameObject* g, std::vector<Component*>& out) {
    g->_activeInHierarchy = false;
    for (auto& c : g->_components) out.push_back(c.get());
    for (Transform* child : g->_transform->Children()) {
        GameObject* cg = child->gameObject();
        if (cg->_activeInHierarchy) CollectDeactivation(cg, out);
    }
}

void Runtime::RefreshActive(GameObject* g) {
    if (!g || !g->IsAlive()) return;
    Transform* parent = g->_transform->Parent();
    bool parentActive = parent ? parent->gameObject()->_activeInHierarchy : (g->_scene && g->_scene->RunsObjects());
    // Works out the state the object should have and acts only on a difference. Switching on an
    // object under an inactive parent gives false for both, so nothing happens until the parent
    // becomes active. A root depends on whether its scene runs objects.
    bool target = parentActive && g->_activeSelf && !g->_destroying;
    if (target == g->_activeInHierarchy) return;
    std::vector<Component*> comps;
    if (target) {
        CollectActivation(g, comps);
        Activate(comps);
        return;
    }
    CollectDeactivation(g, comps);
    std::vector<Ref<Component>> refs(comps.begin(), comps.end());
    // An OnDisable may destroy components or reactivate the object, so each one is looked up and
    // tested just before its turn. The survivors are gathered again afterwards for stopping their
    // routines.
    for (auto& r : refs)
        if (Component* c = r.Get(); c && !c->gameObject()->_activeInHierarchy) DisableComponent(c);
    std::vector<Component*> alive;
    for (auto& r : refs)
        if (Component* c = r.Get()) alive.push_back(c);
    StopRoutinesOf(alive);
}

void Runtime::OnBehaviourEnabledChanged(Behaviour* b, bool enabled) {
    // Before Awake there is nothing to do, as waking reads the enabled flag itself.
    if (!b->gameObject()->activeInHierarchy() || !b->_awoken || b->_destroyed) return;
    if (enabled) {
        if (!b->_enabledCalled) EnableComponent(b);
    } else {
        DisableComponent(b);
    }
}

// ---- destruction -------------------------------------------------------------------------

void Runtime::RequestDestroy(Object* obj, float delay) {
    if (!obj || !obj->IsAlive()) return;
    if (delay > 0.0f) {
        // Due in scaled time: asked for at 10 with a delay of 2, it falls due at 12. The object is
        // not marked as requested yet, so a plain Destroy can still take it sooner; the Ref then
        // turns null and this entry is dropped.
        _delayedDestroy.push_back({Ref<Object>(obj), _time.time + delay});
        return;
    }
    if (obj->_destroyRequested) return;
    obj->_destroyRequested = true;
    _destroyQueue.emplace_back(obj);
}

void Runtime::RunDeferredDestruction() {
    for (auto& d : _delayedDestroy) {
        if (d.obj && _time.time >= d.due) {
            RequestDestroy(d.obj.Get(), 0.0f);
            d.obj = nullptr;
        }
    }
    std::erase_if(_delayedDestroy, [](auto& d) { return !d.obj; });
    // Whatever OnDestroy callbacks ask to destroy is queued in the emptied list and goes in the
    // next round, still in this frame.
    while (!_destroyQueue.empty()) {
        std::vector<Ref<Object>> batch;
        batch.swap(_destroyQueue);
        for (auto& r : batch)
            if (Object* o = r.Get()) DestroyNow(o);
    }
}

void Runtime::DestroyNow(Object* obj) {
    if (!obj || !obj->IsAlive()) return;
    if (auto* g = dynamic_cast<GameObject*>(obj)) DestroyGameObjectNow(g);
    else if (auto* c = dynamic_cast<Component*>(obj)) DestroyComponentNow(c);
}

static void CollectTree(GameObject* g, std::vector<GameObject*>& out) {
    out.push_back(g);
    for (Transform* c : g->transform()->Children()) CollectTree(c->gameObject(), out);
}

void Runtime::DestroyGameObjectNow(GameObject* g) {
    if (g->_destroying) return;
    g->_destroying = true;
    // 1. OnDisable for what was running (RefreshActive sees _destroying and deactivates).
    if (g->_activeInHierarchy) RefreshActive(g);
    // 2. OnDestroy for every component that woke up.
    std::vector<GameObject*> tree;
    CollectTree(g, tree);
    for (GameObject* o : tree) {
        o->_destroying = true;
        for (size_t i = 0; i < o->_components.size(); ++i) {
            Component* c = o->_components[i].get();
            // Components that never woke get no OnDestroy.
            if (c->_awoken && !c->_destroyed) {
                c->_destroyed = true;
                Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
            }
        }
    }
    // 3. Out of the hierarchy, then freed children first (Refs turn null as each dies).
    g->_transform->DetachFromParent();
    std::vector<Component*> comps;
    for (GameObject* o : tree)
        for (auto& c : o->_components) comps.push_back(c.get());
    StopRoutinesOf(comps);
    for (Component* c : comps) UnregisterHooks(c);
    // The whole tree is marked dead before anything is freed, so a destructor that looks at a Ref
    // into the same tree finds null. Both passes go backwards: for [P, C1, C2] the order is C2,
    // C1, P.
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) {
        GameObject* o = *it;
        for (auto& c : o->_components) c->MarkDead();
        o->MarkDead();
    }
    for (auto it = tree.rbegin(); it != tree.rend(); ++it) delete *it;
}

void Runtime::DestroyComponentNow(Component* c) {
    if (dynamic_cast<Transform*>(c)) {
        Log::Error("Can't destroy Transform component of '" + c->Name() +
                   "'. If you want to destroy the game object, please call 'Destroy' on the game object instead.");
        return;
    }
    GameObject* g = c->gameObject();
    if (c->_destroyed) return;
    DisableComponent(c);
    if (c->_awoken) {
        // Set before the callback so that destroying the component again from its own OnDestroy
        // returns early.
        c->_destroyed = true;
        Guarded(c, "OnDestroy", [c] { c->OnDestroy(); });
    }
    c->_destroyed = true;
    std::vector<Component*> one{c};
    StopRoutinesOf(one);
    UnregisterHooks(c);
    c->MarkDead();
    // The position is looked up only now, since the callbacks above may have changed the list.
    // Erasing the entry frees the component.
    auto& list = g->_components;
    for (auto it = list.begin(); it != list.end(); ++it)
        if (it->get() == c) {
            list.erase(it);
            break;
        }
}

// ---- instantiate -------------------------------------------------------------------------

namespace {
using CopyPair = std::pair<const Object*, Object*>;  // an original and its copy

// `ctx` is the copy's pairs sorted by original.
Object* CopyInTree(const void* ctx, Object* original) {
    const auto& pairs = *static_cast<const std::vector<CopyPair>*>(ctx);
    auto it =
        std::lower_bound(pairs.begin(), pairs.end(), original, [](const CopyPair& p, const Object* o) { return p.first < o; });
    return it != pairs.end() && it->first == original ? it->second : nullptr;
}
}  // namespace

GameObject* Runtime::CloneTree(const GameObject* src, std::vector<std::pair<const Object*, Object*>>& map,
                               std::vector<Component*>& comps, std::vector<const Component*>& originals, bool isRoot) {
    // Builds bare copies of the tree and links them without running any engine callback. Only the
    // root is renamed: "Lamp" becomes "Lamp(Clone)" while its child "Bulb" keeps its name.
    auto* g = new GameObject(isRoot ? src->Name() + "(Clone)" : src->Name());
    g->_tag = src->_tag;
    g->_layer = src->_layer;
    g->_activeSelf = src->_activeSelf;
    Transform* st = src->_transform;
    g->_transform->_localPosition = st->_localPosition;
    g->_transform->_localRotation = st->_localRotation;
    g->_transform->_localScale = st->_localScale;
    map.emplace_back(src, g);
    map.emplace_back(st, g->_transform);
    // Starts at 1 because entry 0 is the Transform, which the new object already has and whose
    // values were copied above. comps and originals grow together: the same index in both names a
    // copy and its source.
    for (size_t i = 1; i < src->_components.size(); ++i) {
        const Component* sc = src->_components[i].get();
        if (!sc->IsAlive()) continue;
        const ComponentType& type = sc->Type();
        if (!type.copyFields) {
            Log::Error("Component " + type.name + " of '" + src->Name() + "' cannot be copied; left out");
            continue;
        }
        std::unique_ptr<Component> copy = type.create();  // fresh; its fields follow once the whole tree is there
        copy->_gameObject = g;
        copy->_type = &type;
        copy->_order = _nextOrder++;
        map.emplace_back(sc, copy.get());
        comps.push_back(copy.get());
        originals.push_back(sc);
        g->_components.push_back(std::move(copy));
    }
    for (Transform* child : st->Children()) {
        GameObject* cg = CloneTree(child->gameObject(), map, comps, originals, false);
        cg->_transform->_parent = g->_transform;
        g->_transform->_children.Append(cg->_transform);
    }
    return g;
}

GameObject* Runtime::InstantiateTree(const GameObject* original, Transform* parent, Scene* scene, bool worldStays,
                                     const Vector3* pos, const Quaternion* rot) {
    if (!original || !original->IsAlive()) {
        Log::Error("The Object you want to instantiate is null.");
        return nullptr;
    }
    std::vector<CopyPair> map;
    std::vector<Component*> comps;
    std::vector<const Component*> originals;
    GameObject* root = CloneTree(original, map, comps, originals, true);
    // CopyInTree does a binary search by original address, so the pairs must be sorted before the
    // fields are copied.
    std::sort(map.begin(), map.end(), [](const CopyPair& a, const CopyPair& b) { return a.first < b.first; });
    // Each copy takes its original's authored fields; references into the original tree move to
    // their copies, the rest stay. Nothing else carries over: run-time state starts fresh.
    const RefRemap remap{&CopyInTree, &map};
    for (size_t i = 0; i < comps.size(); ++i)
        if (std::string at; !comps[i]->Type().copyFields(*originals[i], *comps[i], &remap, &at))
            detail::LogPartedCopy(comps[i]->Type(), *originals[i], at);

    if (parent && !parent->IsAlive()) parent = nullptr;
    if (!parent && !scene) scene = _scenes->SceneForNewObjects();
    root->SetSceneRecursive(parent ? parent->gameObject()->GetScene() : scene);
    root->_transform->AttachTo(parent, -1);
    // An explicit position and rotation win, then the original's world placement; otherwise the
    // local values are kept. A root at local (1,0,0) put under an unrotated, unscaled parent at
    // (5,0,0) ends up at (6,0,0), or at (1,0,0) with worldStays. This precedes activation, so
    // Awake sees the final place.
    if (pos && rot) {
        root->_transform->SetPositionAndRotation(*pos, *rot);
    } else if (worldStays) {
        root->_transform->SetPositionAndRotation(original->_transform->Position(), original->_transform->Rotation());
    }

    BeginActivationBatch();
    RefreshActive(root);
    EndActivationBatch();
    return root->IsAlive() ? root : nullptr;
}

GameObject* Instantiate(const GameObject* original, Transform* parent, bool worldPositionStays) {
    return Runtime::Current()->InstantiateTree(original, parent, nullptr, worldPositionStays, nullptr, nullptr);
}

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation, Transform* parent) {
    return Runtime::Current()->InstantiateTree(original, parent, nullptr, false, &position, &rotation);
}

GameObject* InstantiateInScene(const GameObject* original, Scene* scene) {
    return Runtime::Current()->InstantiateTree(original, nullptr, scene, false, nullptr, nullptr);
}

namespace detail {
Component* CorrespondingComponent(const Component* original, GameObject* copyRoot) {
    // Matches by position in the component list: the third component of the original gives the
    // third of the copy, or null if the copy has fewer.
    auto& src = original->gameObject()->Components();
    for (size_t i = 0; i < src.size(); ++i)
        if (src[i].get() == original) return i < copyRoot->Components().size() ? copyRoot->Components()[i].get() : nullptr;
    return nullptr;
}
}  // namespace detail

void ForEachSceneObject(const std::function<void(GameObject*)>& f, bool includeInactive) {
    Runtime* rt = Runtime::Current();
    if (!rt) return;
    for (Scene* s : rt->Scenes().SearchableScenes()) {
        // `auto` takes a copy of the root list, so a callback that creates root objects does not
        // disturb the loop.
        auto roots = s->RootObjects();
        for (GameObject* g : roots)
            if (g->IsAlive()) g->ForEachInTree(f, includeInactive);
    }
}

// ---- routines ----------------------------------------------------------------------------

RoutineHandle Runtime::StartRoutine(Behaviour* owner, Routine routine) {
    if (!routine.Valid() || !owner || !owner->IsAlive()) return {};
    if (!owner->gameObject()->activeInHierarchy()) {
        Log::Error("Coroutine couldn't be started because the the game object '" + owner->Name() + "' is inactive!");
        return {};
    }
    auto e = std::make_shared<detail::RoutineEntry>();
    e->owner = owner;
    e->ownerLife = owner->LifeRef();
    Routine::Handle h = routine.Release();
    h.promise().entry = e.get();
    e->stack.push_back(h);
    // Listed before it first runs, because that first stretch may already stop the routine or
    // deactivate its owner, and StopRoutinesOf finds routines through the owner's list.
    _routines.push_back(e);
    ListRoutine(*e);
    DriveRoutine(e);
    return RoutineHandle(e);
}

void Runtime::ListRoutine(detail::RoutineEntry& e) {
    // Each owner has its own doubly linked chain through the entries, so stopping one owner's
    // routines does not search all the others.
    OwnedRoutines& owned = _routinesByOwner[e.owner];
    e.prevOfOwner = owned.last;
    (owned.last ? owned.last->nextOfOwner : owned.first) = &e;
    owned.last = &e;
    e.listed = true;
}

// Only the owner's address is used: the owner may be gone.
void Runtime::UnlistRoutine(detail::RoutineEntry& e) {
    if (!e.listed) return;
    auto it = _routinesByOwner.find(e.owner);
    OwnedRoutines& owned = it->second;
    (e.prevOfOwner ? e.prevOfOwner->nextOfOwner : owned.first) = e.nextOfOwner;
    (e.nextOfOwner ? e.nextOfOwner->prevOfOwner : owned.last) = e.prevOfOwner;
    // The key goes with the last routine, so a later component at the same address starts with an
    // empty chain.
    if (!owned.first) _routinesByOwner.erase(it);
    e.prevOfOwner = e.nextOfOwner = nullptr;
    e.listed = false;
}

void Runtime::DestroyFrames(detail::RoutineEntry& e) {
    UnlistRoutine(e);
    // Frames go innermost first, as the back of the stack is the routine that the one below it
    // awaits. The entry itself stays in _routines, marked finished, until FinishFrame sweeps it.
    for (auto it = e.stack.rbegin(); it != e.stack.rend(); ++it) it->destroy();
    e.stack.clear();
    e.finished = true;
}

void Runtime::DriveRoutine(const std::shared_ptr<detail::RoutineEntry>& e) {
    if (e->stopped || e->running || e->finished) return;
    // Blocks re-entry and tells the stop functions to leave the frames alone while they execute;
    // they set `stopped`, and the frames are destroyed at the end of this function.
    e->running = true;
    e->wait = detail::WaitKind::None;
    // Resumes the top routine until it waits or the stack is empty. With [A, B], when B ends it is
    // popped and A continues in the same call, so awaiting a child costs no extra frame.
    while (!e->stack.empty() && !e->stopped) {
        Routine::Handle h = e->stack.back();
        if (h.done()) {
            // Copied out first because the promise lives in the frame destroyed on the next line.
            // An exception ends the whole routine; parents on the stack are not resumed to handle
            // it.
            std::exception_ptr ex = h.promise().exception;
            h.destroy();
            e->stack.pop_back();
            if (ex) {
                try {
                    std::rethrow_exception(ex);
                } catch (const std::exception& what) {
                    Log::Error(std::string(what.what()) + " (in a routine of '" +
                               (e->ownerLife.Alive() ? e->owner->Name() : std::string("?")) + "')");
                } catch (...) {
                    Log::Error("unknown exception in a routine");
                }
                e->stopped = true;
            }
            continue;
        }
        if (e->wait != detail::WaitKind::None) break;
        h.resume();
    }
    e->running = false;
    if (e->stopped || e->stack.empty()) DestroyFrames(*e);
}

void Runtime::StopRoutine(const RoutineHandle& handle) {
    auto e = handle._entry.lock();
    if (!e || e->finished) return;
    e->stopped = true;
    if (!e->running) DestroyFrames(*e);
}

// A running routine (one that stops its own owner) is taken off the owner's list now and its
// frames are destroyed when it returns control.
void Runtime::StopRoutinesOf(const Component* owner) {
    auto it = _routinesByOwner.find(owner);
    if (it == _routinesByOwner.end()) return;
    detail::RoutineEntry* e = it->second.first;
    while (e) {
        // Read before unlisting, which clears the entry's links.
        detail::RoutineEntry* next = e->nextOfOwner;
        e->stopped = true;
        UnlistRoutine(*e);
        if (!e->running) DestroyFrames(*e);
        e = next;
    }
}

void Runtime::StopRoutinesOf(const std::vector<Component*>& owners) {
    if (_routinesByOwner.empty()) return;
    for (const Component* c : owners) StopRoutinesOf(c);
}

size_t Runtime::RunningRoutineCount() const {
    size_t n = 0;
    for (auto& e : _routines) n += !e->finished && !e->stopped;
    return n;
}

void Runtime::ResumeRoutines(detail::WaitKind phase) {
    using detail::WaitKind;
    // Resumed routines may start others and grow the vector, hence the index and the shared
    // pointer held for the current entry.
    for (size_t i = 0; i < _routines.size(); ++i) {
        std::shared_ptr<detail::RoutineEntry> e = _routines[i];
        if (e->finished || e->stopped || e->running) continue;
        if (!e->ownerLife.Alive()) {
            DestroyFrames(*e);
            continue;
        }
        bool due = false;
        // Keeps a wait from ending in the frame it began in: WaitForSeconds(0) awaited in frame 7
        // resumes in frame 8 at the earliest.
        const bool later = _time.frameCount > e->frame;
        switch (e->wait) {
            case WaitKind::None: break;
            case WaitKind::NextFrame: due = phase == WaitKind::NextFrame && later; break;
            case WaitKind::Seconds: due = phase == WaitKind::NextFrame && later && _time.time >= e->until; break;
            case WaitKind::Realtime: due = phase == WaitKind::NextFrame && later && _time.realtime >= e->until; break;
            case WaitKind::Until: due = phase == WaitKind::NextFrame && later && e->predicate && e->predicate(); break;
            // With an empty predicate this wait ends at the next check, whereas the Until case
            // above never becomes due.
            case WaitKind::While: due = phase == WaitKind::NextFrame && later && !(e->predicate && e->predicate()); break;
            // Compares fixed steps, not frames, since one frame may run several steps or none.
            case WaitKind::FixedUpdate: due = phase == WaitKind::FixedUpdate && _fixedStepsDone > e->frame; break;
            // A wait begun earlier in the frame ends with that same frame; one begun while the
            // end-of-frame routines run is held until the next, or a loop awaiting it could resume
            // repeatedly in one pass.
            case WaitKind::EndOfFrame: due = phase == WaitKind::EndOfFrame && (later || !e->suspendedInEndOfFrame); break;
        }
        if (due) DriveRoutine(e);
    }
}

// ---- delayed calls -----------------------------------------------------------------------

void Runtime::Invoke(Behaviour* owner, const std::string& name, float delay, float repeat, std::function<void()> fn) {
    if (!owner || !fn) return;
    // A negative delay counts as 0. Calls added while RunInvokes is running go to a separate list,
    // because growing _invokes would invalidate the entry it holds by reference.
    InvokeEntry e{owner, owner->LifeRef(), name, _time.time + std::max(0.0f, delay), repeat, std::move(fn)};
    (_runningInvokes ? _invokesAdded : _invokes).push_back(std::move(e));
}

void Runtime::CancelInvoke(const Behaviour* owner, const std::string* name) {
    // Only marks the entries, a null name meaning all of this owner's, so it may be called from
    // inside a delayed call. RunInvokes skips and erases them.
    for (auto* list : {&_invokes, &_invokesAdded})
        for (auto& e : *list)
            if (e.owner == owner && (!name || e.name == *name)) e.cancelled = true;
}

bool Runtime::IsInvoking(const Behaviour* owner, const std::string& name) const {
    for (auto* list : {&_invokes, &_invokesAdded})
        for (auto& e : *list)
            if (!e.cancelled && e.owner == owner && e.name == name && e.life.Alive()) return true;
    return false;
}

void Runtime::RunInvokes() {
    _runningInvokes = true;
    for (size_t i = 0; i < _invokes.size(); ++i) {
        InvokeEntry& e = _invokes[i];
        if (e.cancelled) continue;
        if (!e.life.Alive()) {
            e.cancelled = true;
            continue;
        }
        if (_time.time < e.due) continue;
        // Counted from the scheduled time, not from now, so repeats do not drift: due at 1.0 with
        // a repeat of 0.5 and run at 1.1, the next is due at 1.5. An entry runs at most once per
        // pass, so after a long frame missed repeats catch up one per frame.
        if (e.repeat > 0) e.due += e.repeat;
        else e.cancelled = true;
        auto fn = e.fn;  // the call may cancel (and so clear) its own entry
        Guarded(e.owner, "Invoke", [&] { fn(); });
    }
    _runningInvokes = false;
    std::erase_if(_invokes, [](auto& e) { return e.cancelled; });
    for (auto& e : _invokesAdded) _invokes.push_back(std::move(e));
    _invokesAdded.clear();
}

}  // namespace Engine
