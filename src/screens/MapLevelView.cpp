/*
 * Turns one MapStop into the look of a level on the map. Show keeps the stop, which the map reads
 * back through Stop(), and derives colours, tags, stars, time and the button's state from it.
 * Parts that do not apply are switched off, not left alone, so a view can be shown again with
 * another stop. A part that is not set is skipped.
 */
#include "screens/MapLevelView.h"

#include <string>

#include "engine/core/GameObject.h"
#include "hud/timer/TimerPanel.h"

namespace Panels {

SLURP_COMPONENT(MapLevelView, "MapLevelView");

void MapLevelView::VisitFields(Engine::FieldVisitor& v) {
    Behaviour::VisitFields(v);
    Engine::Field(v, "button", button);
    Engine::Field(v, "disc", disc);
    Engine::Field(v, "rim", rim);
    Engine::Field(v, "number", number);
    Engine::Field(v, "halo", halo);
    Engine::Field(v, "lockIcon", lockIcon);
    Engine::Field(v, "playTag", playTag);
    Engine::Field(v, "bonusTag", bonusTag);
    Engine::Field(v, "starsRow", starsRow);
    Engine::Field(v, "stars", stars);
    Engine::Field(v, "timeRow", timeRow);
    Engine::Field(v, "timeText", timeText);
    Engine::Field(v, "starOn", starOn);
    Engine::Field(v, "starOff", starOff);
    Engine::Field(v, "lockedColor", lockedColor);
    Engine::Field(v, "lockedDark", lockedDark);
    Engine::Field(v, "bonusColor", bonusColor);
    Engine::Field(v, "bonusDark", bonusDark);
}

namespace {
void SetShown(const Engine::Ref<Engine::GameObject>& go, bool on) {
    if (go) go->SetActive(on);
}
}  // namespace

void MapLevelView::Show(const MapStop& stop, const Engine::Color& color, const Engine::Color& dark) {
    _stop = stop;
    const bool locked = stop.state == MapLevelState::Locked;
    const bool done = stop.state == MapLevelState::Done;
    Engine::Color face = stop.bonus ? bonusColor : color;
    Engine::Color edge = stop.bonus ? bonusDark : dark;
    // Locked wins over bonus: a bonus level still ahead wears the locked colours, and only its
    // badge tells it apart.
    if (locked) {
        face = lockedColor;
        edge = lockedDark;
    }
    if (disc) disc->SetColor(face);
    if (rim) rim->SetColor(edge);
    if (number) number->SetText(std::to_string(stop.shown));
    SetShown(halo, stop.state == MapLevelState::Current);
    SetShown(playTag, stop.state == MapLevelState::Current);
    SetShown(lockIcon, locked && !stop.bonus);  // the bonus badge sits there
    SetShown(bonusTag, stop.bonus && stop.state != MapLevelState::Current);
    SetShown(starsRow, done && !stop.bonus);
    // With 2 best stars, images 0 and 1 get starOn and image 2 gets starOff.
    for (size_t i = 0; i < stars.size(); ++i)
        if (stars[i]) stars[i]->SetColor(static_cast<int>(i) < stop.best.stars ? starOn : starOff);
    // Done comes from the level's position on the map, not from a record, so a time is shown only
    // if the record is a completed one.
    const bool timed = done && !stop.bonus && stop.best.Completed();
    SetShown(timeRow, timed);
    if (timed && timeText) timeText->SetText(UI::TimerPanel::FormatTime(stop.best.timeLeft));
    // Leaves out locked stops and a finished bonus level, the same cases MapPanel::Choose ignores.
    if (button) button->SetInteractable(stop.state == MapLevelState::Current || stop.Replayable());
}

}  // namespace Panels
