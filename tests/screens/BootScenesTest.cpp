// The game's boot scenes as authored: the loading bar of scene 0, the skeleton of the game
// scene, and reloads that leave no service or listener behind.
#include <string>
#include <vector>

#include "core/CoreTest.h"
#include "core/audio/AudioManager.h"
#include "core/panels/MyCanvas.h"
#include "core/panels/Panel.h"
#include "core/panels/PanelManager.h"
#include "core/pools/ObjectPoolManager.h"
#include "core/saves/CurrencySaveManager.h"
#include "core/saves/NewSaveManager.h"
#include "core/scenes/GameBoot.h"
#include "core/scenes/SceneController.h"
#include "core/services/CustomInitializer.h"
#include "engine/core/Time.h"
#include "engine/render/ParticleSystem.h"
#include "engine/tween/Tweens.h"

using namespace Scripts::Core;
using namespace Scripts::Core::Saves;
using Scripts::UI::Core::Panels::Panel;
using Scripts::UI::Core::Panels::PanelManager;
using Slurp::Test::CoreTest;

namespace {

// A game-level service registered through the initializer's hook, as the skin save manager is.
const bool g_hooked = CustomInitializer::AddGameService<Slurp::Test::GameLevelService>();

// Helpers for tests that boot the real scenes. The controller is looked up afresh at each call
// instead of being kept in the fixture, so the helpers work before the boot and after reloads.
class SceneTest : public CoreTest {
protected:
    SceneController* Controller() { return Engine::FindObjectOfType<SceneController>(true); }
    // Steps frames until loading is over and returns false when the limit runs out. A controller
    // that does not exist yet counts as still loading.
    bool WaitLoaded(int maxFrames = 600) {
        return Rt().StepUntil([this] { return Controller() && !Controller()->IsLoading(); }, maxFrames);
    }
    // Counts loaded scenes with build index 1. A result of 2 would mean that a reload left the old
    // game scene in place or that a second request was carried out too.
    int GameSceneCount() {
        int n = 0;
        for (int i = 0; i < Rt().Scenes().SceneCount(); ++i) n += Rt().Scenes().GetSceneAt(i)->BuildIndex() == 1;
        return n;
    }
};

}  // namespace

TEST_F(SceneTest, BootShowsTheBarInThreePhasesAndHidesWithSceneOneActive) {
    GameBoot::Boot(Rt());
    SceneController* sc = Controller();
    ASSERT_NE(sc, nullptr);
    ASSERT_TRUE(sc->slider);
    // The controller lives in the persistent scene because it must outlast the scenes it swaps,
    // along with its loading bar.
    EXPECT_EQ(sc->gameObject()->GetScene(), Rt().Scenes().PersistentScene());
    EXPECT_TRUE(sc->loadingPanel->activeSelf());
    EXPECT_TRUE(sc->loadingPanelCamera->activeSelf());

    std::vector<float> values;
    // Stays at -1 until the bar's target first becomes 1. If that never happens, the check near
    // 0.6 s fails too.
    float fakePhaseEnd = -1;
    // The limit of 600 frames, ten seconds here, turns a load that never ends into a failed
    // assertion instead of a hang.
    while (sc->IsLoading() && values.size() < 600) {
        Step(1, 1.0f / 60);
        values.push_back(sc->slider->Value());
        if (fakePhaseEnd < 0 && sc->SliderTargetValue() == 1.0f)
            fakePhaseEnd = static_cast<float>(Engine::Time::TimeSinceStart());
    }
    ASSERT_FALSE(sc->IsLoading());
    // The bar may pause between phases but must never move backwards when its target changes.
    for (size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]) << i;
    EXPECT_NEAR(fakePhaseEnd, 0.6f, 0.05f);
    EXPECT_EQ(values.back(), 1.0f);
    EXPECT_FALSE(sc->loadingPanel->activeSelf());
    EXPECT_FALSE(sc->loadingPanelCamera->activeSelf());
    ASSERT_NE(Rt().Scenes().GetActiveScene(), nullptr);
    EXPECT_EQ(Rt().Scenes().GetActiveScene()->BuildIndex(), 1);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(SceneTest, AuthoredGameSceneHoldsTheSkeleton) {
    GameBoot::Boot(Rt());
    ASSERT_TRUE(WaitLoaded());
    Step();
    EXPECT_NE(Engine::FindObjectOfType<Scripts::UI::Panels::MyCanvas>(), nullptr);
    EXPECT_NE(Engine::FindObjectOfType<AudioManager>(), nullptr);
    auto* pools = Engine::FindObjectOfType<ObjectPoolManager>();
    ASSERT_NE(pools, nullptr);
    std::vector<std::string> titles;
    for (auto& c : pools->poolConfigurations) titles.push_back(c.title);
    // Comparing whole lists also catches an extra pool, a duplicate title or a changed order.
    EXPECT_EQ(titles, (std::vector<std::string>{"SlimePart", "WaterSplashTinySharp", "FlyingItemImage", "XpUi"}));
    auto splash = pools->GetPool<Engine::ParticleSystem>("WaterSplashTinySharp");
    ASSERT_TRUE(splash);
    Engine::ParticleSystem* fx = splash.Get();
    ASSERT_NE(fx, nullptr);
    EXPECT_EQ(fx->gameObject()->Name(), "WaterSplashTinySharp");
    EXPECT_TRUE(ServiceLocator::IsRegistered<PanelManager>());
    EXPECT_TRUE(ServiceLocator::IsRegistered<CurrencySaveManager>());
    EXPECT_TRUE(ServiceLocator::IsRegistered<NewSaveManager>());
}

// Counts listeners and services once after the first load, then demands the same numbers after
// each reload. A single listener left behind would already show at reload 0, and one that failed
// to register again would show as well.
TEST_F(SceneTest, TwentyReloadsDisposeEachServiceOnceAndLeaveNoListenerBehind) {
    GameBoot::Boot(Rt());
    ASSERT_TRUE(WaitLoaded());
    using namespace Scripts::Events;
    struct Counts {
        size_t level, target, currency, prefs, save, services;
        bool operator==(const Counts&) const = default;
    };
    auto counts = [] {
        return Counts{LevelEventBus::ListenerCount(), TargetEventBus::ListenerCount(), CurrencyEventBus::ListenerCount(),
                      PrefsEventBus::ListenerCount(), SaveEventBus::ListenerCount(),   ServiceLocator::Count()};
    };
    // The lower bounds that follow keep the comparison meaningful: if nothing had registered,
    // equal counts of zero would prove nothing.
    const Counts before = counts();
    // At least the core's own listeners; the game's components in the scene add theirs.
    EXPECT_GE(before.currency, 3u);  // the wallet's manager
    EXPECT_GE(before.save, 2u);      // the save manager
    EXPECT_GE(before.prefs, 2u);     // the audio manager
    // The counter is static and may already hold disposals from earlier tests, so only the
    // difference is checked.
    int disposalsBefore = Slurp::Test::GameLevelService::disposals;
    for (int i = 0; i < 20; ++i) {
        // A Ref turns false once its object is destroyed, so it can be tested after the reload,
        // where a plain pointer would dangle.
        Engine::Ref<Panel> oldPanel = Engine::FindObjectOfType<Panel>();
        Engine::Ref<ObjectPoolManager> oldPools = Engine::FindObjectOfType<ObjectPoolManager>();
        Controller()->ReloadScene(1);
        // The wait works only because ReloadScene marks the controller as loading before it
        // returns; otherwise the old, finished state would end it at once.
        ASSERT_TRUE(WaitLoaded()) << "reload " << i;
        EXPECT_FALSE(oldPools) << "reload " << i;
        // A new manager serves the new scene's panels. The old one was disposed and freed, so the
        // new one may well take its address: addresses are not compared.
        EXPECT_FALSE(oldPanel) << "reload " << i;
        PanelManager& panels = ServiceLocator::GetService<PanelManager>();
        EXPECT_GT(panels.Count(), 0u) << "reload " << i;
        // Equal numbers mean that the new scene's panels have registered and that none from the
        // old scene is still listed.
        EXPECT_EQ(panels.Count(), Engine::FindObjectsOfType<Panel>(true).size()) << "reload " << i;
        EXPECT_EQ(counts(), before) << "reload " << i;
        EXPECT_EQ(GameSceneCount(), 1);
        EXPECT_EQ(Slurp::Test::GameLevelService::alive, 1);
    }
    // One disposal per reload: fewer would leak the service, more would dispose it twice. The one
    // now alive is not counted.
    EXPECT_EQ(Slurp::Test::GameLevelService::disposals - disposalsBefore, 20);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(SceneTest, ReloadKillsTweensAndIgnoresASecondRequest) {
    GameBoot::Boot(Rt());
    ASSERT_TRUE(WaitLoaded());
    float value = 0;
    const int sceneTweens = Engine::Tweens::ActiveCount();  // the game scene's own animations
    // A tween of 100 seconds cannot finish within this test, so it can disappear only by being
    // killed. That matters because it writes to a local variable through a reference.
    Engine::Tweens::To([&] { return value; }, [&](float v) { value = v; }, 1.0f, 100.0f);
    EXPECT_EQ(Engine::Tweens::ActiveCount(), sceneTweens + 1);
    Engine::Scene* game = Rt().Scenes().GetSceneByBuildIndex(1);
    Controller()->ReloadScene(1);
    // Scene 0 becomes active within the call itself, before a frame has run, so the game scene is
    // no longer the active one while it is taken down.
    EXPECT_EQ(Rt().Scenes().GetActiveScene()->BuildIndex(), 0);  // scene 0 active first
    Controller()->ReloadScene(1);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Info, "already loading"));
    // Stops at the phase where the bar aims for 0.6, before the new scene can start animations of
    // its own. The count must then be zero, not sceneTweens, since the old scene's tweens go as
    // well.
    Rt().StepUntil([&] { return Controller()->SliderTargetValue() == 0.6f; }, 100);
    EXPECT_EQ(Engine::Tweens::ActiveCount(), 0);
    (void)game;
    ASSERT_TRUE(WaitLoaded());
    // Another second of frames gives a wrongly queued second reload time to show up as an extra
    // scene.
    Step(60);
    EXPECT_EQ(GameSceneCount(), 1);
    Controller()->ReloadScene(1);  // accepted again once the first is done
    EXPECT_TRUE(Controller()->IsLoading());
}
