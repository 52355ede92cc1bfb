/*
 * Checks loading and unloading scenes by build index, at once and spread over frames. SetUp
 * registers two builders that fill a scene when it is loaded, and their recorders share one
 * journal. Tests hold the returned operation and step until it reports done, then look at the
 * journal, the references and the scene list.
 */
#include "Recorder.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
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
