// `slurp --demo screens NAME`: the game as it boots, then one pop-up opened as a finger would,
// for a look at it (and screenshots): "settings" from the main screen, "pause" one second into
// level play, "debug" over the settings, "wallet" with 250 coins arriving on the strip, "fps"
// the frame-rate readout during play.
#include <string>

#include "app/Demos.h"
#include "core/scenes/GameBoot.h"
#include "core/scenes/SceneController.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "screens/DebugPanel.h"
#include "screens/DebugPanelBase.h"
#include "screens/GamePanel.h"
#include "screens/GraphicsQualityManager.h"
#include "screens/MainPanel.h"
#include "screens/ScreenLinks.h"

namespace Slurp::App {

namespace {

using namespace Engine;

class ScreensDemoDriver : public Behaviour {
public:
    std::string screen;
    void Update() override {
        auto* controller = FindObjectOfType<CoreTemplate::Scripts::Core::SceneController>(true);
        auto* main = FindObjectOfType<Panels::MainPanel>(true);
        if (!controller || controller->IsLoading() || !main) return;
        ++_frames;
        if (_frames == 30) First(main);
        if (_frames == 90) Second();
    }

private:
    void First(Panels::MainPanel* main) {
        if (screen == "settings" || screen == "debug") main->OpenSettings();
        else if (screen == "pause") main->StartGame();
        else if (screen == "wallet") CoreTemplate::Scripts::UI::Panels::DebugPanelBase::AddMoney(250);
        else if (screen == "fps") {
            if (auto* quality = FindObjectOfType<CoreTemplate::Scripts::Core::GraphicsQualityManager>(true)) quality->SetShowFps(true);
            main->StartGame();
        } else {
            Log::Warning("screens demo: no screen \"" + screen + "\" (settings, pause, debug, wallet, fps)");
        }
    }
    void Second() {
        if (screen == "pause") {
            if (auto* game = FindObjectOfType<Panels::GamePanel>(true)) game->OpenSettings();
        } else if (screen == "debug") {
            Panels::Screens().Open<Panels::DebugPanel>();
        }
    }
    int _frames = 0;
};

void Build() {
    CoreTemplate::Scripts::Core::GameBoot::Boot(*Runtime::Current());
    GameObject* go = GameObject::Create("ScreensDemo");
    Runtime::Current()->Scenes().DontDestroyOnLoad(go);
    auto* driver = go->AddComponent<ScreensDemoDriver>();
    driver->screen = DemoRegistry::Argument().empty() ? "settings" : DemoRegistry::Argument();
}

}  // namespace

SLURP_DEMO("screens", "the game with one pop-up opened: settings, pause, debug, wallet or fps", Build);

}  // namespace Slurp::App
