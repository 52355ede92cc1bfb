// Start-up and shutdown of a game scene made in code. The game's boot scenes as authored are
// tested with the game (tests/screens/BootScenesTest.cpp).
#include <memory>
#include <string>
#include <vector>

#include "CoreTest.h"
#include "core/panels/PanelManager.h"
#include "core/saves/CurrencySaveManager.h"
#include "core/saves/ISaveable.h"
#include "core/saves/NewSaveManager.h"
#include "core/services/CustomInitializer.h"
#include "engine/core/Time.h"

using namespace Scripts::Core;
using namespace Scripts::Core::Saves;
using Scripts::UI::Core::Panels::Panel;
using Scripts::UI::Core::Panels::PanelManager;
using Slurp::Test::CoreTest;
using Slurp::Test::TotalBusListeners;

namespace {

// A game-level service registered through the initializer's hook, as the skin save manager is.
const bool g_hooked = CustomInitializer::AddGameService<Slurp::Test::GameLevelService>();

// Created before the initializer in its scene: its creation step must still find the services.
std::vector<std::string>* g_journal = nullptr;
class StartupProbe : public Engine::Behaviour, public ISaveable {
public:
    void Awake() override {
        g_journal->push_back(std::string("probe awake, panel manager ") +
                             (ServiceLocator::IsRegistered<PanelManager>() ? "registered" : "missing"));
        ServiceLocator::GetService<NewSaveManager>().RegisterSaveable(this);
    }
    void OnDestroy() override {
        if (ServiceLocator::IsRegistered<NewSaveManager>()) ServiceLocator::GetService<NewSaveManager>().UnregisterSaveable(this);
    }
    void SaveData(Engine::SaveWriter&) override { g_journal->push_back("probe saved"); }
    void LoadData() override { g_journal->push_back("probe loaded"); }
};
class PanelA : public Panel {};
class PanelB : public Panel {};

class SceneTest : public CoreTest {
protected:
    SceneTest() { g_journal = &journal; }
    ~SceneTest() override { g_journal = nullptr; }

    // A game scene made in code: probe first, post-initializer, initializer last, one panel
    // inactive.
    void RegisterCodeGameScene() {
        Rt().Scenes().RegisterBuildScene(1, "Game", [](Engine::Scene& s) {
            Engine::GameObject::Create("Probe", &s)->AddComponent<StartupProbe>();
            Engine::GameObject::Create("Post", &s)->AddComponent<PostInitializer>();
            auto* a = Engine::GameObject::Create("PanelA", &s);
            a->AddComponent<PanelA>();
            a->SetActive(false);
            Engine::GameObject::Create("PanelB", &s)->AddComponent<PanelB>();
            Engine::GameObject::Create("Init", &s)->AddComponent<CustomInitializer>();
        });
    }
    std::vector<std::string> journal;
};

}  // namespace

TEST_F(SceneTest, StartUpOrderAndShutdown) {
    RegisterCodeGameScene();
    Engine::Scene* scene = Rt().Scenes().LoadScene(1, Engine::LoadSceneMode::Additive);
    ASSERT_NE(scene, nullptr);
    // The wallet's manager wrote the file at start-up, so the load pass needs no save first.
    EXPECT_EQ(journal, (std::vector<std::string>{"probe awake, panel manager registered", "probe loaded"}));
    EXPECT_EQ(ServiceLocator::GetService<PanelManager>().Count(), 2u);  // the inactive one included
    EXPECT_TRUE(ServiceLocator::IsRegistered<CurrencySaveManager>());
    EXPECT_EQ(ServiceLocator::GetService<NewSaveManager>().Delay(), 5.0f);
    EXPECT_EQ(Slurp::Test::GameLevelService::alive, 1);
    EXPECT_EQ(Engine::Application::TargetFrameRate(), 60);
    EXPECT_EQ(Engine::QualitySettings::VSyncCount(), 0);

    int disposalsBefore = Slurp::Test::GameLevelService::disposals;
    auto op = Rt().Scenes().UnloadSceneAsync(scene);
    Rt().StepUntil([&] { return op->IsDone(); }, 10);
    EXPECT_EQ(ServiceLocator::Count(), 0u);
    EXPECT_EQ(Slurp::Test::GameLevelService::disposals, disposalsBefore + 1);
    EXPECT_EQ(Slurp::Test::GameLevelService::alive, 0);
    EXPECT_EQ(TotalBusListeners(), 0u);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(SceneTest, TwoPanelsOfOneTypeFailTheStartUp) {
    Rt().Scenes().RegisterBuildScene(1, "Game", [](Engine::Scene& s) {
        Engine::GameObject::Create("A", &s)->AddComponent<PanelA>();
        Engine::GameObject::Create("A2", &s)->AddComponent<PanelA>();
        Engine::GameObject::Create("Init", &s)->AddComponent<CustomInitializer>();
    });
    Rt().Scenes().LoadScene(1, Engine::LoadSceneMode::Additive);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "An item with the same key has already been added"));
    EXPECT_FALSE(ServiceLocator::IsRegistered<PanelManager>());
}
