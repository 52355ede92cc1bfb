#pragma once
// The journey map, opened from the main screen: every level as a stop, grouped by the place it
// stands in (its level data's `place`), the places in the order the journey first reaches
// them. Below the first way through comes the loop after the last level as a round of its own
// (the round the player is in, the second one before that). Completed levels show their best
// stars and time left, the current level pulses, the bonus level is marked. It scrolls by
// dragging (and the mouse wheel).
//
// Tapping the current level plays it as the main screen would. Tapping a completed level
// replays it (SceneController::StartReplay): the saved level stays, and the replay pays only
// for the stars it adds.
#include <memory>
#include <string>
#include <vector>

#include "core/panels/Panel.h"
#include "engine/assets/Template.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "screens/MapLevelView.h"

namespace Panels {

// The look of one place's chapter.
struct MapPlace {
    std::string place;  // as the level data names it
    Engine::Color color = Engine::Color::White();  // its stops and its chapter's band
    Engine::Color dark = Engine::Color::White();   // edges and the band's words
    Engine::Color card = Engine::Color::White();   // the chapter card behind its stops
    void VisitFields(Engine::FieldVisitor& v);
};

// One chapter: the stops of one place in one round, in level order.
struct MapChapter {
    std::string place;
    int round = 1;
    std::vector<MapStop> stops;
};

class MapPanel : public Scripts::UI::Core::Panels::Panel {
public:
    static constexpr float FadeSeconds = 0.2f;  // real time the map takes to fade in

    // Authored.
    Engine::Ref<Engine::ScrollRect> scroll;
    Engine::Ref<Engine::RectTransform> content;  // the scrolled column; its height is set here
    Engine::Ref<Engine::Button> closeButton;
    Engine::Ref<Engine::Label> starsText;  // stars earned over all there are
    Engine::Ref<Engine::GameObject> hint;  // how to replay: shown once a level can be replayed
    std::shared_ptr<const Engine::Template> chapterTemplate;
    std::shared_ptr<const Engine::Template> levelTemplate;
    std::shared_ptr<const Engine::Template> roundTemplate;
    std::shared_ptr<const Engine::Template> dotTemplate;  // the trail between two stops
    std::vector<MapPlace> places;
    float sideMargin = 40;       // UI units between a chapter card and the screen's edge
    float topPadding = 30;       // above the first chapter
    float bottomPadding = 80;    // below the last
    float chapterGap = 36;       // between two chapter cards
    float headerHeight = 120;    // a card's band with the place's name
    float rowHeight = 320;       // one row of stops
    float zigzag = 26;           // stops go up and down along a row by this much
    float roundHeight = 250;     // the header of the loop round
    int stopsPerRow = 4;
    int trailDots = 3;           // dots between two stops of a row

    void VisitFields(Engine::FieldVisitor& v) override;
    void OnEnable() override;
    void OnDisable() override;
    // Fades the map in over the main screen.
    void Open() override;

    // The journey as the save store has it, with the game at content level `level` shown as
    // `shown`: the first round (1..LastLevel), then the loop round the player is in (the
    // second while still in the first). Reads the level data for the places.
    static std::vector<MapChapter> Journey(int level, int shown);
    // The round a shown level number falls in: 1 up to the last level, then 2, 3, ... for
    // each time round the loop.
    static int RoundOf(int shown);
    // The number a content level is shown with in `round`.
    static int ShownIn(int level, int round);

    // Builds the map anew from the save store and scrolls to the current level.
    void Refresh();
    // The stop of `level` in `round`, null when the map has none.
    MapLevelView* StopView(int level, int round) const;
    // Whether `stop` lies wholly inside the visible part of the map; and scrolling it there.
    bool IsStopInView(const MapLevelView& stop) const;
    void ScrollToStop(const MapLevelView& stop);
    // Scrolls to the stop of `level` in `round` and pops its stars in (back from its replay).
    void ShowOff(int level, int round);
    // What a tap on a stop does: plays the current level, replays a completed one.
    void Choose(const MapStop& stop);
    // How far down the current level sits, in content units from the top (after Refresh).
    float CurrentStopDepth() const { return _currentDepth; }

private:
    void CloseFromButton() { Close(); }
    void Clear();
    float AddRound(int round, float y);
    float AddChapter(const MapChapter& chapter, float y);
    const MapPlace& PlaceLook(const std::string& place) const;
    void ScrollToCurrent();
    void ScrollToDepth(float depth);
    Engine::RectTransform* View() const;

    std::vector<Engine::Ref<MapLevelView>> _views;
    std::vector<Engine::Ref<Engine::GameObject>> _built;
    float _currentDepth = 0;
    MapPlace _fallbackPlace;
};

}  // namespace Panels
