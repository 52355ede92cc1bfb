#pragma once
// One level on the journey map: a round stop with the level's number, coloured by its place,
// and under it what the player has made of it: the best stars and time left once completed,
// PLAY on the level the game is at, a lock on levels still ahead, BONUS on the bonus level.
// The map (MapPanel) fills it and hears its taps.
#include <vector>

#include "core/Scripts.h"
#include "core/saves/Records.h"
#include "engine/core/Component.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"

namespace Panels {

enum class MapLevelState { Locked, Current, Done };

// What one stop of the map shows.
struct MapStop {
    int level = 0;  // content level
    int shown = 0;  // the number the player sees
    int round = 1;  // 1 the first way through, 2 and on the loop after the last level
    MapLevelState state = MapLevelState::Locked;
    bool bonus = false;
    Scripts::Core::Saves::LevelBest best;
    // A finished level that is not the bonus level can be played again for stars.
    bool Replayable() const { return state == MapLevelState::Done && !bonus; }
};

class MapLevelView : public Engine::Behaviour {
public:
    // Authored.
    Engine::Ref<Engine::Button> button;
    Engine::Ref<Engine::Image> disc;  // the place's colour (the locked colour ahead)
    Engine::Ref<Engine::Image> rim;   // its darker edge
    Engine::Ref<Engine::Label> number;
    Engine::Ref<Engine::GameObject> halo;     // pulses round the current level
    Engine::Ref<Engine::GameObject> lockIcon; // levels ahead
    Engine::Ref<Engine::GameObject> playTag;  // the current level
    Engine::Ref<Engine::GameObject> bonusTag;
    Engine::Ref<Engine::GameObject> starsRow;
    std::vector<Engine::Ref<Engine::Image>> stars;  // three
    Engine::Ref<Engine::GameObject> timeRow;        // the best time left
    Engine::Ref<Engine::Label> timeText;
    Engine::Color starOn = Engine::Color::White();
    Engine::Color starOff = Engine::Color::White();
    Engine::Color lockedColor = Engine::Color::White();
    Engine::Color lockedDark = Engine::Color::White();
    Engine::Color bonusColor = Engine::Color::White();
    Engine::Color bonusDark = Engine::Color::White();

    void VisitFields(Engine::FieldVisitor& v) override;

    // Shows `stop` in the colours of its place (`color`, `dark`).
    void Show(const MapStop& stop, const Engine::Color& color, const Engine::Color& dark);
    const MapStop& Stop() const { return _stop; }

private:
    MapStop _stop;
};

}  // namespace Panels
