#include "Recorder.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "support/TestEngine.h"

using namespace Engine;
using namespace Slurp::Test;

namespace {

class Scenes : public EngineTest {
protected:
    Journal j;
    void SetUp() override {
        Rt().Scenes().RegisterBuildScene(0, "Boot", [this](Scene& s) {
            auto* g = GameObject::Create("keeper", &s);
            g->AddComponent<Recorder>()->journal = &j;
        });
        // The early recorder is created last, so only its execution order, and not creation order,
        // can make it wake first.
        Rt().Scenes().RegisterBuildScene(1, "Game", [this](Scene& s) {
            auto* g = GameObject::Create("level", &s);
            g->AddComponent<Recorder>()->journal = &j;
            GameObject::Create("child", &s)->transform()->SetParent(g->transform());
            auto* first = GameObject::Create("initializer", &s);
            first->AddComponent<EarlyRecorder>()->journal = &j;
        });
    }
    // Notes the progress before the first step and after each one. The limit of 20 steps turns a
    // stuck operation into a failed check instead of an endless loop.
    std::vector<float> RunToDone(const std::shared_ptr<AsyncOperation>& op) {
        std::vector<float> progress{op->Progress()};
        for (int i = 0; i < 20 && !op->IsDone(); ++i) {
            Step();
            progress.push_back(op->Progress());
        }
        return progress;
    }
};

}  // namespace

TEST_F(Scenes, LoadAdditivelyOverFramesThenUnload) {
    Scene* boot = Rt().Scenes().LoadScene(0, LoadSceneMode::Single);
    ASSERT_NE(boot, nullptr);
    GameObject* keeper = GameObject::Find("keeper");
    Rt().Scenes().DontDestroyOnLoad(keeper);

    auto load = Rt().Scenes().LoadSceneAsync(1, LoadSceneMode::Additive);
    std::vector<float> progress = RunToDone(load);
    EXPECT_TRUE(load->IsDone());
    // One entry is taken before stepping, so more than two means at least two frames were needed.
    EXPECT_GT(progress.size(), 2u) << "spread over frames";
    EXPECT_TRUE(std::is_sorted(progress.begin(), progress.end()));
    EXPECT_FLOAT_EQ(progress.back(), 1.0f);
    Scene* game = Rt().Scenes().GetSceneByBuildIndex(1);
    ASSERT_NE(game, nullptr);
    EXPECT_TRUE(Rt().Scenes().SetActiveScene(game));
    // All objects of the scene wake together, in execution order.
    auto& lines = j.lines;
    // A line that is not found gives lines.size(). The second check therefore proves that
    // "level.Awake" exists, and with the first, "initializer.Awake" too.
    auto at = [&](const char* l) { return std::find(lines.begin(), lines.end(), l) - lines.begin(); };
    EXPECT_LT(at("initializer.Awake"), at("level.Awake"));
    EXPECT_LT(at("level.Awake"), static_cast<long>(lines.size()));

    Ref<GameObject> level(GameObject::Find("level"));
    Ref<Transform> child(GameObject::Find("child")->transform());
    // Drops the loading callbacks so that the last lines belong to the unload.
    j.Clear();
    auto unload = Rt().Scenes().UnloadSceneAsync(1);
    RunToDone(unload);
    EXPECT_TRUE(unload->IsDone());
    EXPECT_FALSE(level);
    EXPECT_FALSE(child);
    auto levelLines = j.Of("level.");
    ASSERT_GE(levelLines.size(), 2u);
    EXPECT_EQ(levelLines[levelLines.size() - 2], "level.OnDisable");
    EXPECT_EQ(levelLines.back(), "level.OnDestroy");
    EXPECT_EQ(Rt().Scenes().GetSceneByBuildIndex(1), nullptr);
    EXPECT_NE(Rt().Scenes().GetActiveScene(), nullptr) << "another loaded scene becomes active";
    EXPECT_TRUE(keeper->IsAlive());

    // Loading scene 0 alone unloads the others; the surviving object lives on.
    Rt().Scenes().LoadScene(0, LoadSceneMode::Single);
    EXPECT_TRUE(keeper->IsAlive());
    // The kept object does not add a scene to the count.
    EXPECT_EQ(Rt().Scenes().SceneCount(), 1);
}

TEST_F(Scenes, UnknownBuildIndexIsAnErrorNotACrash) {
    // A failed load still returns an operation, already done, so code that waits on it goes on.
    auto op = Rt().Scenes().LoadSceneAsync(7);
    ASSERT_NE(op, nullptr);
    EXPECT_TRUE(op->IsDone());
    EXPECT_EQ(Rt().Scenes().LoadScene(-3), nullptr);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Scene with build index: 7 couldn't be loaded"));
    auto un = Rt().Scenes().UnloadSceneAsync(5);
    EXPECT_TRUE(un->IsDone());
    Step(5);
}

namespace {

// What a load of a small scene does, frame by frame, when its build is spread over held
// frames (`sliceMs` above 0) or done at once: one object's Awake hands over three pieces of
// load work, every object writes its callbacks with the game frame and time of each Update.
struct LoadRun {
    std::vector<std::string> lines;
    uint64_t heldSteps = 0;
    bool heldWithoutTime = true;  // no step while held (nor the one that ends it) moved game time or the frame count
};

LoadRun LoadWithSlices(Slurp::Test::EngineTest& test, float sliceMs) {
    RuntimeSettings settings = EngineTest::DefaultSettings();
    settings.loadSliceMs = sliceMs;
    test.RestartEngine(settings);
    Runtime& rt = test.Rt();
    LoadRun run;
    Journal j;
    rt.Scenes().RegisterBuildScene(1, "Game", [&j](Scene& s) {
        std::vector<Recorder*> made;
        for (const char* name : {"a", "b", "c"}) {
            auto* r = GameObject::Create(name, &s)->AddComponent<Recorder>();
            made.push_back(r);
            r->journal = &j;
            r->onUpdate = [&j](Recorder& me) {
                j.Add(me.gameObject()->Name() + " frame " + std::to_string(Time::FrameCount()) + " time " +
                      std::to_string(Time::TimeSinceStart()));
            };
        }
        made[1]->onAwake = [&j](Recorder&) {
            for (int piece = 0; piece < 3; ++piece)
                Runtime::Current()->AddLoadWork(
                    [&j, piece, calls = 0]() mutable {
                        j.Add("b.work " + std::to_string(piece) + " call " + std::to_string(calls));
                        return ++calls == 2;  // each piece takes two calls
                    },
                    piece == 1);
        };
        GameObject::Create("initializer", &s)->AddComponent<EarlyRecorder>()->journal = &j;
    });
    rt.Step(1.0f / 60.0f);
    auto op = rt.Scenes().LoadSceneAsync(1);
    for (int i = 0; i < 200 && !op->IsDone(); ++i) {
        const uint64_t frame = Time::FrameCount();
        const double time = Time::TimeSinceStart();
        const bool held = rt.Holding();
        rt.Step(1.0f / 60.0f);
        if (held && (Time::FrameCount() != frame || Time::TimeSinceStart() != time))
            run.heldWithoutTime = false;
    }
    EXPECT_TRUE(op->IsDone());
    rt.StepFrames(3);
    run.heldSteps = rt.HeldSteps();
    test.RestartEngine();  // the scene goes while its journal exists
    run.lines = j.lines;
    run.lines.resize(run.lines.size() - 8);  // the four OnDisable/OnDestroy of the teardown
    return run;
}

}  // namespace

// A build spread over held frames wakes the scene in the same order, with the load work in
// between, and the game sees no frame of it: the same callbacks in the same frames at the same
// game times as a build done at once.
TEST_F(Scenes, ASpreadBuildIsTheSameBuildOverHeldFrames) {
    const LoadRun once = LoadWithSlices(*this, 0.0f);
    const LoadRun spread = LoadWithSlices(*this, 1e-6f);  // every unit of work a slice of its own
    EXPECT_EQ(once.heldSteps, 0u);
    EXPECT_GE(spread.heldSteps, 8u) << "a slice for the copy, each component and each call of work";
    EXPECT_TRUE(spread.heldWithoutTime);
    EXPECT_EQ(spread.lines, once.lines);
    const std::vector<std::string> waking = {"initializer.Awake", "initializer.OnEnable", "a.Awake",
                                             "a.OnEnable",        "b.Awake",              "b.work 0 call 0",
                                             "b.work 0 call 1",   "b.work 1 call 0",      "b.work 1 call 1",
                                             "b.work 2 call 0",   "b.work 2 call 1",      "b.OnEnable",
                                             "c.Awake",           "c.OnEnable"};
    ASSERT_GE(once.lines.size(), waking.size());
    EXPECT_EQ(std::vector<std::string>(once.lines.begin(), once.lines.begin() + static_cast<long>(waking.size())), waking);
}

// Outside a scene build (and in a build done at once) load work runs at once, to the end.
TEST_F(Scenes, LoadWorkOutsideABuildRunsAtOnce) {
    int calls = 0;
    Rt().AddLoadWork([&] { return ++calls == 3; });
    EXPECT_EQ(calls, 3);
    EXPECT_FALSE(Rt().Holding());
}
