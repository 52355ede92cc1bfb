// `slurp --demo screens NAME`: the game as it boots, then one pop-up opened as a finger would,
// for a look at it (and screenshots): "settings" from the main screen, "pause" one second into
// level play, "debug" over the settings, "wallet" with 250 coins arriving on the strip, "fps"
// the frame-rate readout during play, "complete" with every target landing a second into play,
// "lose" with the time run out then, "newbest" the complete screen over a stored one-star best,
// "records" the records page from the main screen, "gift" the daily gift's card, "album" the
// album (as the saves in the data folder have it: run the bot into the same folder first for
// a full one), "map" the journey map, "maploop" the map in the loop's second round, "replay"
// the complete screen of a replay chosen on the map. On a fresh save the last three first
// write a journey half-way through (level 13, a best for each level before it; level 15 of
// the second round for "maploop").
#include <string>

#include "app/Demos.h"
#include "core/events/EventBuses.h"
#include "core/scenes/GameBoot.h"
#include "core/saves/Records.h"
#include "core/scenes/SceneController.h"
#include "engine/storage/SaveStore.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "hud/targets/Target.h"
#include "hud/targets/TargetPanel.h"
#include "screens/DebugPanel.h"
#include "screens/DebugPanelBase.h"
#include "screens/GamePanel.h"
#include "screens/GraphicsQualityManager.h"
#include "screens/LosePanel.h"
#include "screens/MainPanel.h"
#include "levels/LevelSpawner.h"
#include "screens/MapPanel.h"
#include "screens/ScreenLinks.h"
#include "screens/SettingsPages.h"

namespace Slurp::App {

namespace {

using namespace Engine;

class ScreensDemoDriver : public Behaviour {
public:
    std::string screen;
    void Update() override {
        auto* controller = FindObjectOfType<Scripts::Core::SceneController>(true);
        auto* main = FindObjectOfType<Panels::MainPanel>(true);
        if (!controller || controller->IsLoading() || !main) return;
        ++_frames;
        if (_frames == 30) First(main);
        if (_frames == 90) Second();
        if (_frames == 150 && screen == "replay") CompleteLevel();
    }

private:
    void First(Panels::MainPanel* main) {
        if (screen == "settings" || screen == "debug" || screen == "comfort" || screen == "languages") main->OpenSettings();
        else if (screen == "pause" || screen == "complete" || screen == "lose") main->StartGame();
        else if (screen == "newbest") {
            // A slow one-star run stored before, so this run beats it.
            Scripts::Core::Saves::LevelBest slow;
            slow.stars = 1;
            Engine::SaveStore::Save(Scripts::Core::Saves::Records::BestKey(main->CurrentLevel()), slow);
            main->StartGame();
        } else if (screen == "records") main->OpenRecords();
        else if (screen == "map" || screen == "replay" || screen == "maploop") main->OpenMap();
        else if (screen == "gift") main->OpenGift();
        else if (screen == "album") main->OpenAlbum();
        else if (screen == "wallet") Scripts::UI::Panels::DebugPanelBase::AddMoney(250);
        else if (screen == "fps") {
            if (auto* quality = FindObjectOfType<Scripts::Core::GraphicsQualityManager>(true)) quality->SetShowFps(true);
            main->StartGame();
        } else {
            Log::Warning("screens demo: no screen \"" + screen +
                         "\" (settings, comfort, languages, pause, debug, wallet, fps, complete, newbest, lose, records, gift, map, maploop, replay)");
        }
    }
    void Second() {
        if (screen == "pause") {
            if (auto* game = FindObjectOfType<Panels::GamePanel>(true)) game->OpenSettings();
        } else if (screen == "debug") {
            Panels::Screens().Open<Panels::DebugPanel>();
        } else if (screen == "comfort" || screen == "languages") {
            if (auto* pages = FindObjectOfType<UI::SettingsPages>(true)) {
                if (screen == "comfort") pages->OpenComfort();
                else pages->OpenLanguages();
            }
        } else if (screen == "complete" || screen == "newbest") {
            CompleteLevel();
        } else if (screen == "maploop") {
            // Down to where the loop begins: the round's header over its first chapter.
            if (auto* map = FindObjectOfType<Panels::MapPanel>(true))
                if (auto* stop = map->StopView(Gameplay::LevelSpawner::WrapLevel, 2)) map->ScrollToStop(*stop);
        } else if (screen == "replay") {
            // Level 2 again, from its stop on the map (its best is one star).
            if (auto* map = FindObjectOfType<Panels::MapPanel>(true))
                if (auto* stop = map->StopView(2, 1)) map->Choose(stop->Stop());
        } else if (screen == "lose") {
            Scripts::Events::LevelEventBus::Publish(Scripts::Events::LevelEventType::LevelLost);
            Panels::Screens().Open<Panels::LosePanel>();
        }
    }
    // Every target lands at once, as if the last bites all came in together.
    static void CompleteLevel() {
        if (auto* targets = FindObjectOfType<UI::TargetPanel>(true))
            for (const auto& card : targets->Targets())
                for (int i = card ? card->Count() : 0; i > 0; --i)
                    Scripts::Events::TargetEventBus::Publish(Scripts::Events::TargetEventType::EdibleCollect,
                                                             card->gameObject()->Name());
    }
    int _frames = 0;
};

// Half the journey: level 13, and a best for every level before it (stars and times varied);
// or, `looped`, level 15 of the second round (shown as 26), every level before it finished.
void WriteSampleJourney(bool looped) {
    if (Engine::SaveStore::Load("level", 1) != 1 || Engine::SaveStore::Exists(Scripts::Core::Saves::Records::BestKey(1))) return;
    Engine::SaveBatch batch;
    Engine::SaveStore::Save("level", looped ? 15 : 13);
    Engine::SaveStore::Save("displayLevel", looped ? 26 : 13);
    const int stars[] = {3, 1, 3, 2, 3, 3, 2, 1, 3, 2, 3, 2, 3, 3, 2, 3, 1, 2, 3};
    for (int level = 1; level <= (looped ? 19 : 12); ++level) {
        Scripts::Core::Saves::LevelBest best;
        best.stars = stars[level - 1];
        best.timeLeft = 4.0f + static_cast<float>((level * 37) % 41);
        Engine::SaveStore::Save(Scripts::Core::Saves::Records::BestKey(level), best);
    }
}

void Build() {
    // The debug screen is a developer tool: its picture is taken with the tools on.
    if (DemoRegistry::Argument() == "debug") Application::SetDebugBuild(true);
    const std::string& arg = DemoRegistry::Argument();
    if (arg == "map" || arg == "replay" || arg == "maploop") WriteSampleJourney(arg == "maploop");
    Scripts::Core::GameBoot::Boot(*Runtime::Current());
    GameObject* go = GameObject::Create("ScreensDemo");
    Runtime::Current()->Scenes().DontDestroyOnLoad(go);
    auto* driver = go->AddComponent<ScreensDemoDriver>();
    driver->screen = DemoRegistry::Argument().empty() ? "settings" : DemoRegistry::Argument();
    // The pop-up opens 30 frames after the game scene has loaded, and a second one (pause,
    // debug, pages) a second later: a screenshot waits until both have settled.
    DemoRegistry::SetScreenshotFrames(DemoRegistry::Argument() == "replay" ? 640 : 200);
}

}  // namespace

SLURP_DEMO("screens", "the game with one pop-up opened: settings, comfort, languages, pause, debug, wallet, fps, complete, newbest, "
           "lose, records, gift, album, map, maploop or replay",
           Build);

}  // namespace Slurp::App
