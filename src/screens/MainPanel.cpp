/*
 * Sets up the start screen for the current level, wires its buttons and hands over to the level
 * when StartGame publishes LevelStarted. Two requests left with the scene controller are picked up
 * here: an ended replay in Start, which reopens the map at the replayed stop, and play-on-load in
 * the first Update, which starts the game without a tap. The map screen is built on demand by
 * Map() and registered with Screens(), where later calls find it.
 */
#include "screens/MainPanel.h"

#include "core/scenes/SceneController.h"
#include "gameplay/LevelLink.h"
#include "hud/offers/GetBonusPanel.h"

#include "engine/text/Strings.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "hud/offers/DailyGift.h"
#include "levels/album/Album.h"
#include "screens/AlbumPanel.h"
#include "screens/DailyGiftPanel.h"
#include "screens/MapPanel.h"
#include "screens/RecordsPanel.h"
#include "screens/ScreenLinks.h"
#include "screens/SettingsLink.h"

namespace Panels {

SLURP_COMPONENT(MainPanel, "MainPanel");

using Scripts::Events::LevelEventType;

void MainPanel::VisitFields(Engine::FieldVisitor& v) {
    Panel::VisitFields(v);
    Engine::Field(v, "shopButton", shopButton);
    Engine::Field(v, "settingButton", settingButton);
    Engine::Field(v, "levelText", levelText);
    Engine::Field(v, "tutorial", tutorial);
    Engine::Field(v, "bonusLevel", bonusLevel);
    Engine::Field(v, "recordsButton", recordsButton);
    Engine::Field(v, "giftButton", giftButton);
    Engine::Field(v, "giftReady", giftReady);
    Engine::Field(v, "mapButton", mapButton);
    Engine::Field(v, "mapScreen", mapScreen);
    Engine::Field(v, "albumButton", albumButton);
    Engine::Field(v, "albumNews", albumNews);
}

void MainPanel::Start() {
    const int level = Gameplay::LevelLink::LevelNumber();
    // The caption takes the shown number, while the checks below use the content level; the two
    // part ways once the levels loop.
    if (levelText) levelText->SetKey("main.level", {static_cast<long long>(Gameplay::LevelLink::DisplayLevelNumber())});
    if (shopButton) {
        bool shopUnlocked = level > 10;
        shopButton->gameObject()->SetActive(shopUnlocked);
        if (shopUnlocked) shopButton->onClick.AddListener(this, &MainPanel::OpenShop);
    }
    if (tutorial) tutorial->SetActive(level == 1);
    if (bonusLevel) bonusLevel->SetActive(level == 20);
    if (settingButton) settingButton->onClick.AddListener(this, &MainPanel::OpenSettings);
    if (recordsButton) recordsButton->onClick.AddListener(this, &MainPanel::OpenRecords);
    if (giftButton) giftButton->onClick.AddListener(this, &MainPanel::OpenGift);
    if (mapButton) mapButton->onClick.AddListener(this, &MainPanel::OpenMap);
    if (albumButton) albumButton->onClick.AddListener(this, &MainPanel::OpenAlbum);
    RefreshGift();
    RefreshAlbum();
    // Back from a replay: the map it was chosen on, showing off the stars it earned.
    if (auto* controller = Engine::FindObjectOfType<Scripts::Core::SceneController>())
        if (const auto ended = controller->TakeEndedReplay(); ended.Active()) {
            // The map has to be open first: its OnEnable builds the stops among which ShowOff
            // looks for the replayed one.
            OpenMap();
            // The shown number gives the round, because one content level can have a stop in more
            // than one round.
            if (MapPanel* map = Map()) map->ShowOff(ended.level, MapPanel::RoundOf(ended.shown));
        }
}

void MainPanel::RefreshAlbum() {
    if (!albumNews) return;
    const Gameplay::AlbumRecord record = Gameplay::Album::Load();
    // Two things light the dot: fresh entries in the record, or a complete page whose reward is
    // above zero and not yet paid. The pages are walked only when the first gives no news.
    bool news = !record.fresh.empty();
    if (auto album = Data::AlbumData::Load(); album && !news)
        for (const Data::AlbumPage& page : album->Pages())
            news = news || (page.reward > 0 && record.Complete(page) && !record.Paid(page.place));
    albumNews->SetActive(news);
}

void MainPanel::RefreshGift() {
    const bool waiting = UI::DailyGift::Offer().has_value();
    // Kept on screen after the claim while its card is open; gone the next time.
    if (giftButton) giftButton->gameObject()->SetActive(waiting || giftButton->gameObject()->activeSelf());
    // Unlike the button, the dot has no memory of having been on: it goes out at the first refresh
    // without an offer.
    if (giftReady) giftReady->SetActive(waiting);
}

// Clears all listeners of these buttons, not just those added in Start, so other code cannot count
// on keeping one there past this point.
void MainPanel::OnDestroy() {
    if (shopButton) shopButton->onClick.RemoveAllListeners();
    if (settingButton) settingButton->onClick.RemoveAllListeners();
    if (recordsButton) recordsButton->onClick.RemoveAllListeners();
    if (giftButton) giftButton->onClick.RemoveAllListeners();
    if (mapButton) mapButton->onClick.RemoveAllListeners();
    if (albumButton) albumButton->onClick.RemoveAllListeners();
}

void MainPanel::StartGame() { PublishLevelEvent(LevelEventType::LevelStarted); }

// After a retry the main screen steps aside on its first frame (every Start has run by then),
// unless a pop-up over it waits for the player.
void MainPanel::Update() {
    if (_playOnLoadChecked) return;
    // Set before the early returns, so the controller is asked on the first frame only, whatever
    // the answer.
    _playOnLoadChecked = true;
    auto* controller = Engine::FindObjectOfType<Scripts::Core::SceneController>();
    if (!controller || !controller->TakePlayOnLoad()) return;
    // The request has already been taken here, so a visible pop-up cancels the automatic start for
    // good; the player then starts the level by hand.
    if (auto* grant = Engine::FindObjectOfType<UI::GetBonusPanel>(); grant && grant->popup && grant->popup->Alpha() > 0.0f) return;
    StartGame();
}

void MainPanel::OpenShop() { SettingsLink::OpenShop(); }

void MainPanel::OpenSettings() { SettingsLink::OpenSettings(); }

int MainPanel::CurrentLevel() { return Gameplay::LevelLink::LevelNumber(); }

void MainPanel::OpenRecords() { Screens().Open<RecordsPanel>(); }

void MainPanel::OpenGift() { Screens().Open<DailyGiftPanel>(); }

// Gives the registered map if there is one and builds it otherwise. Null means the template is
// missing or has no MapPanel, so callers must check.
MapPanel* MainPanel::Map() {
    if (Screens().HasPanel<MapPanel>()) return Screens().GetPanel<MapPanel>();
    if (!mapScreen || !mapScreen->Root()) {
        Engine::Log::Error("MainPanel: no journey map screen (\"mapScreen\"); the map button does nothing.");
        return nullptr;
    }
    // Over everything of the main screen's canvas: the map covers the whole screen.
    auto* canvas = GetComponentInParent<Engine::Canvas>();
    Engine::Transform* parent = canvas ? canvas->transform() : transform()->Parent();
    Engine::GameObject* made = Engine::Instantiate(mapScreen->Root(), parent, false);
    auto* map = made ? made->GetComponent<MapPanel>() : nullptr;
    if (!map) {
        Engine::Log::Error("MainPanel: the journey map screen has no MapPanel; the map button does nothing.");
        // Without this, each further tap would leave another useless object under the canvas.
        if (made) Engine::Object::Destroy(made);
        return nullptr;
    }
    // HasPanel finds the map only once it is registered; skipping this would build a new one on
    // every call.
    Screens().Add(*map);
    return map;
}

void MainPanel::OpenMap() {
    // Map() runs first so that the screen is registered by the time Open looks it up by type.
    if (Map()) Screens().Open<MapPanel>();
}
void MainPanel::OpenAlbum() { Screens().Open<AlbumPanel>(); }

}  // namespace Panels
