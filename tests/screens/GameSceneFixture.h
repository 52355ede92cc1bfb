#pragma once
// A test context that boots the real game (scene 0, then the authored game scene 1) in a fresh
// engine with its own empty data folder, and drives it as a player would: taps on buttons
// through scripted input, fixed 60 Hz frames.
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "core/events/EventBuses.h"
#include "core/panels/PanelManager.h"
#include "core/scenes/GameBoot.h"
#include "core/scenes/SceneController.h"
#include "core/services/ServiceLocator.h"
#include "core/settings/Prefs.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScriptedInput.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "levels/LevelSpawner.h"
#include "screens/MainPanel.h"
#include "support/TestEngine.h"

namespace Slurp::Test {

// One empty data folder per test under a per-process root, removed when the program ends.
class ScreenTestFolders {
public:
    static void Fresh() {
        static ScreenTestFolders root;
        std::string dir = root._root + "/t" + std::to_string(root._next++);
        std::filesystem::create_directories(dir);
        setenv("XDG_DATA_HOME", dir.c_str(), 1);
    }
    ~ScreenTestFolders() {
        std::error_code ec;
        std::filesystem::remove_all(_root, ec);
    }

private:
    ScreenTestFolders()
        : _root((std::filesystem::temp_directory_path() / ("slurp-screen-tests-" + std::to_string(getpid()))).string()) {}
    std::string _root;
    int _next = 0;
};

inline void ClearGameStatics() {
    using namespace CoreTemplate::Scripts::Events;
    LevelEventBus::Clear();
    TargetEventBus::Clear();
    CurrencyEventBus::Clear();
    PrefsEventBus::Clear();
    SaveEventBus::Clear();
    CoreTemplate::Scripts::Core::ServiceLocator::Reset();
    CoreTemplate::Scripts::Core::Prefs::ForgetCachedSwitches();
}

class GameSceneTest : public EngineTest {
protected:
    GameSceneTest() { ClearGameStatics(); }
    ~GameSceneTest() override { ClearGameStatics(); }
    void SetUp() override { ScreenTestFolders::Fresh(); }

    // What the debug panel writes to jump to a level.
    static void SaveLevel(int level, int displayLevel) {
        Engine::SaveStore::Save("level", level);
        Engine::SaveStore::Save("displayLevel", displayLevel);
    }
    static int SavedLevel() { return Engine::SaveStore::Load("level", -1); }
    static int SavedDisplayLevel() { return Engine::SaveStore::Load("displayLevel", -1); }

    CoreTemplate::Scripts::Core::SceneController* Controller() {
        return Engine::FindObjectOfType<CoreTemplate::Scripts::Core::SceneController>(true);
    }
    // Waits until the game scene is loaded and its main screen has run its first frame.
    bool WaitForGameScene(int maxFrames = 900) {
        bool ok = Rt().StepUntil([this] { return Controller() && !Controller()->IsLoading() && Main(); }, maxFrames);
        Step(2);
        return ok;
    }
    bool Boot() {
        CoreTemplate::Scripts::Core::GameBoot::Boot(Rt());
        return WaitForGameScene();
    }

    template <class T>
    static T* Find() { return Engine::FindObjectOfType<T>(true); }
    static Panels::MainPanel* Main() { return Find<Panels::MainPanel>(); }
    static Gameplay::LevelSpawner* Spawner() { return Find<Gameplay::LevelSpawner>(); }
    static CoreTemplate::Scripts::UI::Core::Panels::PanelManager& Manager() {
        return CoreTemplate::Scripts::Core::ServiceLocator::GetService<CoreTemplate::Scripts::UI::Core::Panels::PanelManager>();
    }
    static bool IsOpen(const Engine::Component* c) { return c && c->gameObject()->activeInHierarchy(); }

    static Engine::Vector2 CentreOf(const Engine::Component* c) {
        Engine::UiRect r = c->GetComponent<Engine::RectTransform>()->WorldRect();
        return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
    }
    // A finger tap on the centre of `c` (press in the next frame, release in the one after).
    void TapOn(const Engine::Component* c) {
        Engine::ScriptedInput::Tap(7, CentreOf(c));
        Step(3);
    }
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
};

}  // namespace Slurp::Test
