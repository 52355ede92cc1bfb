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
#include "hud/offers/GetBonusPanel.h"
#include "levels/LevelSpawner.h"
#include "screens/MainPanel.h"
#include "support/GameStatics.h"
#include "support/TestEngine.h"

namespace Slurp::Test {

class GameSceneTest : public EngineTest {
protected:
    GameSceneTest() { ClearCoreStatics(); }
    ~GameSceneTest() override { ClearCoreStatics(); }
    void SetUp() override { TestDataFolders::Fresh(); }

    // What the debug panel writes to jump to a level.
    static void SaveLevel(int level, int displayLevel) {
        Engine::SaveStore::Save("level", level);
        Engine::SaveStore::Save("displayLevel", displayLevel);
    }
    static int SavedLevel() { return Engine::SaveStore::Load("level", -1); }
    static int SavedDisplayLevel() { return Engine::SaveStore::Load("displayLevel", -1); }

    Scripts::Core::SceneController* Controller() { return Engine::FindObjectOfType<Scripts::Core::SceneController>(true); }
    // Waits until the game scene is loaded and its main screen has run its first frame.
    bool WaitForGameScene(int maxFrames = 900) {
        bool ok = Rt().StepUntil([this] { return Controller() && !Controller()->IsLoading() && Main(); }, maxFrames);
        Step(2);
        return ok;
    }
    bool Boot() {
        Scripts::Core::GameBoot::Boot(Rt());
        return WaitForGameScene();
    }

    template <class T>
    static T* Find() {
        return Engine::FindObjectOfType<T>(true);
    }
    static Panels::MainPanel* Main() { return Find<Panels::MainPanel>(); }
    static Gameplay::LevelSpawner* Spawner() { return Find<Gameplay::LevelSpawner>(); }
    static Scripts::UI::Core::Panels::PanelManager& Manager() {
        return Scripts::Core::ServiceLocator::GetService<Scripts::UI::Core::Panels::PanelManager>();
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
    // At a booster's required level the first load shows the free grant over the main screen;
    // a player claims it before pressing start.
    void ClaimGrantIfShown() {
        auto* grant = Find<UI::GetBonusPanel>();
        if (!IsOpen(grant)) return;
        StepSeconds(0.4f);  // the pop-in
        TapOn(grant->button.Get());
    }
};

}  // namespace Slurp::Test
