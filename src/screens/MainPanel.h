#pragma once
// The screen that shows when the game scene has loaded: the level caption, the settings and
// shop buttons, the first-level hint and the bonus badge. Its start control (StartControl on
// the "tap to play" area) calls StartGame, which hands over to the level spawner.
#include <memory>

#include "core/panels/Panel.h"
#include "engine/assets/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"

namespace Panels {

class MapPanel;

class MainPanel : public Scripts::UI::Core::Panels::Panel {
public:
    // Authored.
    Engine::Ref<Engine::Button> shopButton;  // shown from content level 11 on
    Engine::Ref<Engine::Button> settingButton;
    Engine::Ref<Engine::Label> levelText;        // "Level {0}" with the shown level
    Engine::Ref<Engine::GameObject> tutorial;    // content level 1 only
    Engine::Ref<Engine::GameObject> bonusLevel;  // content level 20 only
    Engine::Ref<Engine::Button> recordsButton;   // opens the records page
    Engine::Ref<Engine::Button> giftButton;      // shown while a daily gift waits
    Engine::Ref<Engine::GameObject> giftReady;   // the dot on it
    Engine::Ref<Engine::Button> mapButton;       // opens the journey map
    // The journey map's screen, built over the main screen's canvas the first time it opens
    // (most visits never open it; nothing of it is made with the scene).
    std::shared_ptr<const Engine::Template> mapScreen;
    Engine::Ref<Engine::Button> albumButton;     // opens the album
    Engine::Ref<Engine::GameObject> albumNews;   // the dot on it: new kinds, or a full page to claim

    void VisitFields(Engine::FieldVisitor& v) override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // Publishes LevelStarted; the level spawner swaps the screens before this returns.
    void StartGame();
    void OpenShop();
    // Keeps the settings screen's authored title and publishes no pause.
    void OpenSettings();
    void OpenRecords();
    void OpenGift();
    void OpenMap();
    // The journey map, built on first use; null without its template.
    MapPanel* Map();
    void OpenAlbum();
    // Shows the album's dot while it has news.
    void RefreshAlbum();
    // Shows the gift button while today's gift waits.
    void RefreshGift();
    // The content level the main screen offers.
    static int CurrentLevel();

private:
    bool _playOnLoadChecked = false;  // the first frame has looked for a retry
};

}  // namespace Panels
