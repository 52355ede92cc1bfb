#pragma once
// The autoplay bot: plays the game through the same controls as a player. Between two frames
// it reads the scene and queues scripted input for the next one: it taps the main screen's
// start control, holds a finger on the live joystick and steers the slime toward the nearest
// object it can eat (objects still needed by a target first), and taps continue or retry on
// the screen that ends the attempt. Each finished attempt is reported once.
//
// Boosters: it claims the free-grant pop-up, always takes a free offer (the countdown waits for
// it), and by its policy uses boosters from stock when their rule says so (`Free`), also buying
// them with coins when out of stock (`All`), or uses none beyond the free offer (`Off`). A buy
// pop-up that its policy did not want is closed at once.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "core/Scripts.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"

namespace Engine {
class Component;
class Joystick;
class Transform;
}  // namespace Engine
namespace Gameplay {
class Edible;
class LevelSpawner;
class MyDynamicJoystick;
class Player;
}  // namespace Gameplay
namespace Panels {
class GamePanel;
class LevelCompletePanel;
class LosePanel;
class MainPanel;
class MapPanel;
class StartControl;
}  // namespace Panels
namespace UI {
class BoostPanel;
class BuyBonusPanel;
class CounterButtonBase;
class GetBonusPanel;
class TargetPanel;
class TimerPanel;
}  // namespace UI
namespace CoreTemplate::Scripts::Core {
class SceneController;
}

namespace Slurp::App {

struct AttemptResult {
    int level = 0;                         // content level played
    int displayLevel = 0;                  // level number shown to the player
    bool completed = false;                // false: lost on time
    int stars = 0;                         // 0 on a bonus level
    int coins = 0;                         // coins the level paid (0 when lost)
    float timeLeft = 0;                    // seconds on the countdown at the end
    int frames = 0;                        // frames from the start press to the end screen
    std::array<int, 4> boostersUsed{};     // uses started, by booster type (Enlarge, Magnet, Compass, Freeze)
    int slimeLevel = 0;                    // the slime's level at the end
    float cameraY = 0;                     // the height the gameplay camera's offset settles at (its target at the end)
    std::vector<std::string> openTargets;  // targets still wanted when a level was lost
    float stalls = 0;                      // seconds of play spent touching food the slime could eat, uneaten
    int caughtUneaten = 0;                 // items caught but not yet swallowed when the attempt ended
    float timeLimit = 0;                   // the level's countdown, seconds
    int wallet = 0;                        // coins held once the attempt's reward is paid
    int gift = 0;                          // the daily gift's track day taken on the main screen before it, 0 none
    int giftCoins = 0;                     // the coins that gift paid (in the wallet besides the level's)
    bool replay = false;                   // a replay of a finished level from the journey map
    int album = 0;                         // album entries the attempt found (kinds new to the level's place)
    // {"level":…,"displayLevel":…,"result":"completed"|"lost","stars":…,"coins":…,"timeLeft":…,"frames":…,
    //  "boostersUsed":{"Enlarge":…,"Magnet":…,"Compass":…,"Freeze":…},"slimeLevel":…,"cameraY":…,
    //  "stalls":…,"caughtUneaten":…,"timeLimit":…,"wallet":…,"gift":…,"giftCoins":…,"album":…}, "replay":true on a
    //  replay, and, when lost, "open":["Name",…]
    std::string ToJson() const;
};

enum class BoosterPolicy { Off, Free, All };
// "off", "free", "all"; anything else gives `fallback`.
BoosterPolicy ParseBoosterPolicy(const std::string& text, BoosterPolicy fallback = BoosterPolicy::Free);

class AutoplayBot {
public:
    // `attempts` <= 0: play on for ever. `skill` in (0, 1]: 1 steers straight at the chosen
    // object at once, as a practised player does; lower values look again less often, react
    // later to being stuck, turn the stick gradually and a little off the mark, sometimes lift
    // the thumb, and pick what is near over what the targets ask for, as a casual player does.
    // `seed` varies the casual player's choices and, at every skill, the moment of the first
    // touch after the level starts (up to 0.4 s; none for seed 0), so runs of levels with moving
    // parts differ by seed even at skill 1. `boosters`: what it does with boosters beyond the
    // free offers.
    explicit AutoplayBot(int attempts, float skill = 1.0f, uint32_t seed = 0, BoosterPolicy boosters = BoosterPolicy::Free);

    // Call once before every frame step.
    void Tick();
    // The headless player's bot takes the daily gift on the main screen, on one fixed day
    // (2026-06-01, noon UTC) whatever the date of the run, so a seed replays the same coins.
    void SetTakesGifts(bool on);
    // Replays content level `level` from the journey map whenever the map offers it (a level
    // already finished); until then it plays the saved level. 0: never.
    void SetReplayLevel(int level) { _replayLevel = level; }
    bool Done() const { return _attemptsWanted > 0 && static_cast<int>(_results.size()) >= _attemptsWanted; }
    const std::vector<AttemptResult>& Results() const { return _results; }
    // What the bot is waiting for or doing, for benchmarks that split frames by activity:
    // "load" (a scene loading, the main screen not yet up), "menu" (start pressed), "play",
    // "end" (an end screen shown), "leave" (its button pressed: from the frame of the press
    // until the next scene's main screen is waited for).
    const char* Activity() const;
    // Runs once per finished attempt, as soon as its result is known.
    std::function<void(const AttemptResult&)> onAttempt;
    // Lifts the steering finger (for a caller that stops ticking the bot and lets the level rest).
    void LiftFinger() { ReleaseFinger(); }

private:
    enum class Phase { WaitForMain, Starting, Playing, Finishing, Leaving };

    void WaitForMain();
    void Starting();
    void Playing();
    void Finishing();
    void Leaving();

    // Pop-ups and boosters; true when the bot acted on one this frame (it does not steer then).
    bool HandleGrant();
    // On the main screen: opens the map and taps the level to replay; true while doing so.
    bool HandleReplay();
    bool HandleBoosters();
    bool WantsBooster(const UI::CounterButtonBase& button);
    void CountBoosterUses();
    // Adds this frame to `_stallSeconds` when the slime's catcher has been touching food it could
    // eat, uneaten, for three frames running (a fresh touch is caught at the next physics step).
    void CountStall();
    void Steer();
    void RetargetIfDue(const Engine::Vector3& at);
    void CheckHeadway(const Engine::Vector3& at);
    Engine::Vector2 WantedDirection(const Engine::Vector3& at);
    Engine::Vector2 TurnThumbToward(const Engine::Vector2& wanted);
    void DragFinger(Engine::Joystick& stick, const Engine::Vector2& direction);
    void ReleaseFinger();
    Gameplay::Edible* ChooseTarget(const Engine::Vector3& from);
    bool EndScreenShown(bool& completed);
    void Record(bool completed);
    void TapOn(const Engine::Component* c);

    // What the bot reads, found once per scene load.
    struct SceneHandles {
        Engine::Ref<Panels::MainPanel> main;
        Engine::Ref<Panels::StartControl> start;
        Engine::Ref<Panels::GamePanel> game;
        Engine::Ref<Panels::LevelCompletePanel> complete;
        Engine::Ref<Panels::LosePanel> lose;
        Engine::Ref<Gameplay::LevelSpawner> spawner;
        Engine::Ref<Gameplay::Player> player;
        Engine::Ref<Gameplay::MyDynamicJoystick> joysticks;
        Engine::Ref<UI::TimerPanel> timer;
        Engine::Ref<UI::TargetPanel> targets;
        Engine::Ref<Scripts::Core::SceneController> controller;
        Engine::Ref<UI::GetBonusPanel> grant;
        Engine::Ref<UI::BuyBonusPanel> buy;
        Engine::Ref<UI::BoostPanel> boosts;
        Engine::Ref<Panels::MapPanel> map;
    };
    SceneHandles _scene;

    int _attemptsWanted;
    BoosterPolicy _policy;
    std::array<int, 4> _used{};           // this attempt's uses
    std::array<bool, 4> _wasRunning{};    // each booster's use seen running last frame
    int _nextBoosterFrame = 0;            // no booster press before this frame
    int _popupSeenFrame = -1;             // the buy pop-up was first seen open
    int _blockedTargets = 0;              // open-target objects too big to eat (last scan)
    float _nearestTargetDistance = 0.0f;  // to the nearest open-target object the slime can eat
    std::vector<AttemptResult> _results;
    int _giftDay = 0;
    int _giftCoins = 0;
    bool _takesGifts = false;  // the daily gift taken before the attempt under way
    int _replayLevel = 0;
    int _mapFrame = -1;                       // the map was asked for or scrolled on this frame
    Engine::Ref<Panels::MapPanel> _declinedOn;  // the map that could not replay the level
    bool _replaying = false;                  // the attempt under way is a replay
    Phase _phase = Phase::WaitForMain;
    int _frame = 0;       // frames seen by the bot
    int _phaseFrame = 0;  // frame the phase began
    int _startFrame = 0;  // frame of the start press
    int _level = 0, _displayLevel = 0;
    bool _completed = false;
    int _recordAtFrame = -1;              // coins are final one frame after the complete screen opens
    std::optional<uint64_t> _recordMark;  // the save store's writes the result line waits for
    int _finishedCoins = -1;              // the level's coins once it completed; -1 before
    float _stallSeconds = 0.0f;           // this attempt's (see CountStall)
    std::vector<std::pair<Engine::Ref<Gameplay::Edible>, int>> _touching;  // edible food in the catcher, frames running

    // Steering.
    bool _fingerDown = false;
    Engine::Vector2 _fingerOrigin{0.0f};
    Engine::Ref<Engine::Joystick> _joystick;
    Engine::Ref<Gameplay::Edible> _target;
    int _retargetFrame = 0;
    Engine::Vector3 _lastPosition{0.0f};
    int _progressFrame = 0;  // last frame the slime was seen making way
    int _detourUntil = 0;    // frames of a sideways detour after getting stuck
    Engine::Vector2 _detour{1.0f, 0.0f};
    std::vector<std::pair<Engine::Ref<Gameplay::Edible>, int>> _avoid;  // unreachable, until frame
    uint32_t _random = 12345u;
    int _firstTouchDelay = 0;  // frames between the level's start and the first touch
    int _firstTouchFrame = 0;
    float NextRandom();  // uniform in [0, 1)

    // Skill (see the constructor); at 1 none of the casual steering below applies.
    float _skill = 1.0f;
    bool Casual() const { return _skill < 1.0f; }
    Engine::Vector2 _stick{0.0f, 0.0f};  // direction the thumb holds now
    Engine::Vector3 _aimPoint{0.0f};     // where the casual player last saw the object
    int _lookFrame = 0;                  // frame of that look
    float _aimError = 0.0f;              // radians off the mark, drawn at each new choice
    int _pauseUntil = 0;                 // thumb lifted until this frame
};

// Writes the save keys "level" and "displayLevel" as the debug panel does, so that the game
// boots at content level `level` (1 or more); other values change nothing.
void ApplyStartLevel(int level);

}  // namespace Slurp::App
