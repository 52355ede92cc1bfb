/*
 * Builds the journey map as a column of cards, one per place and round, with the levels as stops
 * to tap. Journey works out the chapters from the player's level; Refresh instantiates them from
 * top to bottom, handing a running y through AddRound and AddChapter, and then scrolls to the
 * current stop. Each enable rebuilds the whole map. ShowOff and StopView search the views of the
 * last build, so they need a map that has been enabled. A tap goes to Choose, which starts the
 * game or a replay.
 */
#include "screens/MapPanel.h"

#include <algorithm>
#include <cstdint>

#include "core/scenes/SceneController.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/text/Strings.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UiTweens.h"
#include "gameplay/LevelLink.h"
#include "levels/LevelSpawner.h"
#include "levels/data/LevelData.h"
#include "screens/MainPanel.h"
#include "screens/RecordsPanel.h"
#include "screens/ScreenLinks.h"

namespace Panels {

SLURP_COMPONENT(MapPanel, "MapPanel");

using Gameplay::LevelSpawner;
using Scripts::Core::Saves::Records;

void MapPlace::VisitFields(Engine::FieldVisitor& v) {
    Engine::Field(v, "place", place);
    Engine::Field(v, "color", color);
    Engine::Field(v, "dark", dark);
    Engine::Field(v, "card", card);
}

void MapPanel::VisitFields(Engine::FieldVisitor& v) {
    Panel::VisitFields(v);
    Engine::Field(v, "scroll", scroll);
    Engine::Field(v, "content", content);
    Engine::Field(v, "closeButton", closeButton);
    Engine::Field(v, "starsText", starsText);
    Engine::Field(v, "hint", hint);
    Engine::Field(v, "chapterTemplate", chapterTemplate);
    Engine::Field(v, "levelTemplate", levelTemplate);
    Engine::Field(v, "roundTemplate", roundTemplate);
    Engine::Field(v, "dotTemplate", dotTemplate);
    Engine::Field(v, "places", places);
    Engine::Field(v, "sideMargin", sideMargin);
    Engine::Field(v, "topPadding", topPadding);
    Engine::Field(v, "bottomPadding", bottomPadding);
    Engine::Field(v, "chapterGap", chapterGap);
    Engine::Field(v, "headerHeight", headerHeight);
    Engine::Field(v, "rowHeight", rowHeight);
    Engine::Field(v, "zigzag", zigzag);
    Engine::Field(v, "roundHeight", roundHeight);
    Engine::FieldInRange(v, "stopsPerRow", stopsPerRow, 1, 8);
    Engine::FieldInRange(v, "trailDots", trailDots, 0, 8);
}

void MapPanel::OnEnable() {
    Panel::OnEnable();
    if (closeButton) {
        // Removing first keeps a single listener however often the panel is enabled.
        closeButton->onClick.RemoveListener(this, &MapPanel::CloseFromButton);
        closeButton->onClick.AddListener(this, &MapPanel::CloseFromButton);
    }
    Refresh();
}

void MapPanel::Open() {
    Panel::Open();
    if (!popup) return;
    popup->SetAlpha(0.0f);
    Engine::DOFade(popup.Get(), 1.0f, FadeSeconds).SetEase(Engine::Ease::OutQuad).SetUpdate(true).SetTarget(this);
}

void MapPanel::OnDisable() {
    Panel::OnDisable();
    if (closeButton) closeButton->onClick.RemoveListener(this, &MapPanel::CloseFromButton);
}

// Round 1 runs to LastLevel, and each later round covers WrapLevel to LastLevel. If those were 20
// and 6, the cycle would be 15: shown numbers 21 to 35 fall in round 2, and 36 opens round 3.
int MapPanel::RoundOf(int shown) {
    if (shown <= LevelSpawner::LastLevel) return 1;
    const int64_t cycle = LevelSpawner::LastLevel - LevelSpawner::WrapLevel + 1;
    const int64_t round = 2 + (static_cast<int64_t>(shown) - (LevelSpawner::LastLevel + 1)) / cycle;
    return static_cast<int>(std::min<int64_t>(round, INT32_MAX));
}

// Reverses RoundOf for a level inside the loop. With a LastLevel of 20 and a WrapLevel of 6, level
// 8 in round 3 gives 21 + 15 * 1 + 2 = 38. Past round 1, `level` must be at least WrapLevel, since
// lower levels do not come back.
int MapPanel::ShownIn(int level, int round) {
    if (round <= 1) return level;
    const int64_t cycle = LevelSpawner::LastLevel - LevelSpawner::WrapLevel + 1;
    // Worked out in 64 bits and capped afterwards, because a very large round would overflow an
    // int.
    const int64_t shown = LevelSpawner::LastLevel + 1 + cycle * (round - 2) + (level - LevelSpawner::WrapLevel);
    return static_cast<int>(std::min<int64_t>(shown, INT32_MAX));
}

std::vector<MapChapter> MapPanel::Journey(int level, int shown) {
    // A shown number that does not fit the content level (only a hand-edited save has one) puts
    // the game in the first round, where every level has a stop.
    int current = RoundOf(shown);
    // On a mismatch, a level below WrapLevel goes to round 1, the only round it has a stop in; a
    // level of the loop goes to round 2 or later.
    if (LevelSpawner::ContentLevelFor(shown) != level) current = level < LevelSpawner::WrapLevel ? 1 : std::max(current, 2);
    std::vector<MapChapter> chapters;
    // Two rounds are listed: the first, and the current one or, while the game is in the first,
    // round 2 as a look ahead. A game in round 5 shows rounds 1 and 5, without those between.
    for (int round : {1, std::max(2, current)}) {
        // Places are merged only from this index on, so a place seen in round 1 gets a new chapter
        // in the later round.
        const size_t first = chapters.size();
        for (int n = round == 1 ? 1 : LevelSpawner::WrapLevel; n <= LevelSpawner::LastLevel; ++n) {
            auto data = Engine::Resources::Load<Data::LevelData>("LevelData/Level" + std::to_string(n));
            MapStop stop;
            stop.level = n;
            stop.round = round;
            stop.shown = ShownIn(n, round);
            stop.bonus = data && data->BonusLevel();
            // A round after the current one matches neither branch and keeps the default state,
            // Locked.
            if (round < current) stop.state = MapLevelState::Done;
            else if (round == current)
                stop.state = n < level ? MapLevelState::Done : (n == level ? MapLevelState::Current : MapLevelState::Locked);
            // The current stop shows the number passed in, even where it disagrees with ShownIn.
            if (stop.state == MapLevelState::Current) stop.shown = shown;
            // Records go by content level, so a level done in both listed rounds shows the same
            // best in each.
            if (stop.state == MapLevelState::Done) stop.best = Records::Best(n);
            const std::string place = data ? data->Place() : std::string();
            // The levels of a place need not follow one another: they gather in one chapter, which
            // stands where the place's first level came.
            auto it = std::find_if(chapters.begin() + static_cast<std::ptrdiff_t>(first), chapters.end(),
                                   [&](const MapChapter& c) { return c.place == place; });
            if (it == chapters.end()) {
                chapters.push_back({place, round, {}});
                // push_back may move the vector's storage, so the iterator is taken afresh.
                it = chapters.end() - 1;
            }
            it->stops.push_back(stop);
        }
    }
    return chapters;
}

// The first exact match wins. The reference points into `places`, or to _fallbackPlace when that
// list is empty, so it must not be kept across a change to the list.
const MapPlace& MapPanel::PlaceLook(const std::string& place) const {
    for (const MapPlace& p : places)
        if (p.place == place) return p;
    return places.empty() ? _fallbackPlace : places.back();  // the last look is for places not listed
}

void MapPanel::Clear() {
    // Destroyed at once, because Refresh fills the same content again in the same call and old
    // cards must not stand among the new.
    for (auto& go : _built)
        if (go) Engine::Object::DestroyImmediate(go.Get());
    _built.clear();
    // The views are children of the cards just destroyed, so only the references are left to drop.
    _views.clear();
}

void MapPanel::Refresh() {
    Clear();
    // One level is left out of the total, as the bonus level earns no stars: 20 levels would give
    // 57.
    if (starsText)
        starsText->SetText(std::to_string(RecordsPanel::StarsEarned()) + " / " + std::to_string(3 * (LevelSpawner::LastLevel - 1)));
    if (!content) return;
    if (!chapterTemplate || !levelTemplate || !chapterTemplate->Root() || !levelTemplate->Root()) {
        Engine::Log::Error("MapPanel: its chapter or level template is missing; the map stays empty.");
        return;
    }
    _currentDepth = 0;
    // y runs down from the content's top edge, so it is negative, and each Add call returns the y
    // at which the next piece starts.
    float y = -topPadding;
    int round = 0;
    for (const MapChapter& chapter : Journey(Gameplay::LevelLink::LevelNumber(), Gameplay::LevelLink::DisplayLevelNumber())) {
        if (chapter.round != round) {
            round = chapter.round;
            if (round > 1) y = AddRound(round, y);
        }
        y = AddChapter(chapter, y) - chapterGap;
    }
    if (hint) hint->SetActive(std::any_of(_views.begin(), _views.end(), [](const auto& v) { return v && v->Stop().Replayable(); }));
    // The loop takes off a gap after the last card too, and one gap is given back here. Paddings
    // of 100 and 60, a gap of 40 and two cards of 300 end at y = -780, so the height is 780 + 60 -
    // 40 = 800.
    content->SetSizeDelta({content->SizeDelta().x, -y + bottomPadding - chapterGap});
    // The layout has to be up to date before ScrollToCurrent reads the content's height.
    content->EnsureLayout();
    ScrollToCurrent();
}

float MapPanel::AddRound(int round, float y) {
    // Without a header template y comes back unchanged, so the chapters close up instead of
    // leaving a hole.
    if (!roundTemplate || !roundTemplate->Root()) return y;
    Engine::GameObject* header = Engine::Instantiate(roundTemplate->Root(), content->transform(), false);
    _built.emplace_back(header);
    if (auto* rt = header->GetComponent<Engine::RectTransform>()) rt->SetAnchoredPosition({0, y});
    if (Engine::Transform* t = header->transform()->Find("Ribbon/Title"))
        if (auto* title = t->gameObject()->GetComponent<Engine::Label>()) title->SetKey("map.round", {static_cast<long long>(round)});
    return y - roundHeight;
}

float MapPanel::AddChapter(const MapChapter& chapter, float y) {
    const MapPlace& look = PlaceLook(chapter.place);
    const int count = static_cast<int>(chapter.stops.size());
    // Rounds up: 7 stops at 3 per row need (7 + 2) / 3 = 3 rows. The divisor must not be 0, hence
    // the lower bound of 1 on the field.
    const int rows = (count + stopsPerRow - 1) / stopsPerRow;
    const float height = headerHeight + rowHeight * static_cast<float>(rows);
    Engine::GameObject* card = Engine::Instantiate(chapterTemplate->Root(), content->transform(), false);
    _built.emplace_back(card);
    auto* cardRect = card->GetComponent<Engine::RectTransform>();
    if (cardRect) {
        // Stretches the card across the content, less the margin on both sides. With the pivot on
        // the upper edge, y is the card's top.
        cardRect->SetAnchors({0, 1}, {1, 1});
        cardRect->SetPivot({0.5f, 1});
        cardRect->SetSizeDelta({-2 * sideMargin, height});
        cardRect->SetAnchoredPosition({0, y});
    }
    auto find = [card](const char* path) -> Engine::GameObject* {
        Engine::Transform* t = card->transform()->Find(path);
        return t ? t->gameObject() : nullptr;
    };
    if (auto* image = card->GetComponent<Engine::Image>()) image->SetColor(look.card);
    if (auto* band = find("Band"))
        if (auto* image = band->GetComponent<Engine::Image>()) image->SetColor(look.color);
    if (auto* name = find("Band/Name"))
        if (auto* label = name->GetComponent<Engine::Label>()) {
            // The album names the places too: one name for a place wherever it shows.
            const std::string key = "album.place." + chapter.place;
            label->SetKey(!chapter.place.empty() && Engine::Strings::Has(key) ? key : "map.place.other");
            label->SetOutline(look.dark, label->outlineWidth);
        }
    // The place's little picture in the band (the star for a place it has none of).
    if (auto* emblem = find("Band/Emblem")) {
        Engine::Transform* own = emblem->transform()->Find(chapter.place.empty() ? "other" : chapter.place);
        if (!own) own = emblem->transform()->Find("other");
        // Only the chosen picture is touched, so the template must have all of them switched off.
        if (own) own->gameObject()->SetActive(true);
    }
    int earned = 0, possible = 0;
    for (const MapStop& s : chapter.stops) {
        if (s.bonus) continue;
        // Locked stops count here but not in `earned`: two finished levels with 3 and 2 stars and
        // one locked level read 5/9.
        possible += 3;
        if (s.state == MapLevelState::Done) earned += s.best.stars;
    }
    if (auto* stars = find("Band/Stars"))
        if (auto* label = stars->GetComponent<Engine::Label>()) {
            label->SetText(std::to_string(earned) + "/" + std::to_string(possible));
            label->SetOutline(look.dark, label->outlineWidth);
        }
    // A chapter of nothing but bonus levels would read 0/0, so its star and count are hidden.
    if (possible == 0) {
        if (auto* icon = find("Band/StarIcon")) icon->SetActive(false);
        if (auto* stars = find("Band/Stars")) stars->SetActive(false);
    }

    // The stops along each row, a little up and down like a path, with dots between them.
    struct Spot {
        float x;  // fraction of the card's width
        float y;  // UI units below the card's top
    };
    std::vector<Spot> spots;
    for (int i = 0; i < count; ++i) {
        const int row = i / stopsPerRow, col = i % stopsPerRow;
        // A short last row spreads over the full width: 2 stops sit at 0.25 and 0.75, while a full
        // row of 4 starts at 0.125.
        const int inRow = std::min(stopsPerRow, count - row * stopsPerRow);
        const float x = (static_cast<float>(col) + 0.5f) / static_cast<float>(inRow);
        // Even columns rise by `zigzag` and odd ones drop by it; a stop alone in its row stays on
        // the middle line.
        const float wave = inRow > 1 ? (col % 2 == 0 ? zigzag : -zigzag) : 0.0f;
        spots.push_back({x, -(headerHeight + rowHeight * (static_cast<float>(row) + 0.5f)) + wave});
    }
    auto place = [](Engine::GameObject* go, const Spot& at) {
        if (auto* rt = go->GetComponent<Engine::RectTransform>()) {
            // The fraction is used as the anchor, so the stops keep their places across the card
            // whatever its width is.
            rt->SetAnchors({at.x, 1}, {at.x, 1});
            rt->SetAnchoredPosition({0, at.y});
        }
    };
    // Dots are made before the stops, which makes them earlier siblings that are drawn beneath.
    if (dotTemplate && dotTemplate->Root())
        for (int i = 0; i + 1 < count; ++i) {
            if ((i + 1) % stopsPerRow == 0) continue;  // the next stop starts a new row
            for (int d = 1; d <= trailDots; ++d) {
                // Dividing by one more than the number of dots keeps them off the stops: 3 dots
                // sit at 0.25, 0.5 and 0.75 of the way.
                const float t = static_cast<float>(d) / static_cast<float>(trailDots + 1);
                const Spot a = spots[static_cast<size_t>(i)], b = spots[static_cast<size_t>(i + 1)];
                place(Engine::Instantiate(dotTemplate->Root(), card->transform(), false), {a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t});
            }
        }
    for (int i = 0; i < count; ++i) {
        const MapStop& stop = chapter.stops[static_cast<size_t>(i)];
        Engine::GameObject* go = Engine::Instantiate(levelTemplate->Root(), card->transform(), false);
        place(go, spots[static_cast<size_t>(i)]);
        auto* view = go->GetComponent<MapLevelView>();
        if (!view) continue;
        view->Show(stop, look.color, look.dark);
        _views.emplace_back(view);
        // The stop is captured by value, since the chapter it belongs to is gone once Refresh
        // returns.
        if (view->button) view->button->onClick.AddListener([this, stop] { Choose(stop); });
        // Both values are negative going down: a card at -500 with the stop at -200 gives a depth
        // of 700.
        if (stop.state == MapLevelState::Current) _currentDepth = -y - spots[static_cast<size_t>(i)].y;
    }
    return y - height;
}

Engine::RectTransform* MapPanel::View() const {
    if (!scroll) return nullptr;
    return scroll->viewport ? scroll->viewport.Get() : scroll->GetComponent<Engine::RectTransform>();
}

void MapPanel::ScrollToCurrent() { ScrollToDepth(_currentDepth); }

// Puts the point `depth` units below the content's top a little above the view's middle.
void MapPanel::ScrollToDepth(float depth) {
    if (!scroll || !content) return;
    Engine::RectTransform* view = View();
    const float viewHeight = view ? view->Rect().height : 0.0f;
    // Content shorter than the view gives 0, not a negative range, which std::clamp must not get
    // as its upper bound.
    const float range = std::max(0.0f, content->Rect().height - viewHeight);
    // For a depth of 1000, a view of 800 and content of 3000, the offset is 1000 - 360 = 640,
    // within 0 to 2200. Near either end the clamp wins and the stop sits off the middle.
    const float top = std::clamp(depth - viewHeight * 0.45f, 0.0f, range);
    // Speed left over from a drag would otherwise carry the content away from the new position.
    scroll->StopMovement();
    content->SetAnchoredPosition({content->AnchoredPosition().x, top});
    content->EnsureLayout();
}

bool MapPanel::IsStopInView(const MapLevelView& stop) const {
    Engine::RectTransform* view = View();
    auto* rt = stop.GetComponent<Engine::RectTransform>();
    if (!view || !rt) return false;
    const Engine::UiRect v = view->WorldRect(), s = rt->WorldRect();
    // The whole stop must lie between the view's lower and upper edges; one that is partly cut off
    // does not count.
    return s.y >= v.y && s.y + s.height <= v.y + v.height;
}

void MapPanel::ScrollToStop(const MapLevelView& stop) {
    auto* rt = stop.GetComponent<Engine::RectTransform>();
    if (!rt || !content) return;
    // The stop's depth below the content's top, from where both sit on the screen now.
    const Engine::UiRect c = content->WorldRect(), s = rt->WorldRect();
    const float scale = content->transform()->LossyScale().y;
    // Written as a negated comparison so that NaN is turned away along with zero and negative
    // scales, before the division.
    if (!(scale > 0.0f)) return;
    // Upper edge of the content minus the middle of the stop, divided by the scale to get from
    // world units back to the content's own.
    ScrollToDepth((c.y + c.height - (s.y + s.height * 0.5f)) / scale);
}

MapLevelView* MapPanel::StopView(int level, int round) const {
    for (const auto& v : _views)
        if (v && v->Stop().level == level && v->Stop().round == round) return v.Get();
    return nullptr;
}

void MapPanel::ShowOff(int level, int round) {
    MapLevelView* stop = StopView(level, round);
    // A stop may be absent, for instance when its round is not one of the two that Journey lists.
    if (!stop) return;
    ScrollToStop(*stop);
    if (!stop->starsRow || !stop->starsRow->activeSelf()) return;
    Engine::Transform* stars = stop->starsRow->transform();
    // Shrunk now and not when the tween begins, so the row waits out the 0.3 second delay small
    // and then pops to full size.
    stars->SetLocalScale(Engine::Vector3(0.2f));
    Engine::DOScale(stars, 1.0f, 0.45f).SetEase(Engine::Ease::OutBack).SetDelay(0.3f).SetTarget(stop);
}

void MapPanel::Choose(const MapStop& stop) {
    if (stop.state == MapLevelState::Current) {
        Close();
        if (auto* main = Engine::FindObjectOfType<MainPanel>(true)) main->StartGame();
        return;
    }
    // Holds for locked stops and a finished bonus level even if a tap gets past the button's own
    // state.
    if (!stop.Replayable()) return;
    // The shown number goes along with the level because MainPanel later works out from it which
    // round's stop to show off.
    if (auto* controller = Scripts::Core::SceneController::I()) controller->StartReplay(stop.level, stop.shown);
}

}  // namespace Panels
