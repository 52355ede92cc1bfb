#include "app/bot/AutoplayBot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "core/panels/PanelManager.h"
#include "core/saves/CurrencySaveManager.h"
#include "core/scenes/SceneController.h"
#include "core/services/ServiceLocator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/input/ScriptedInput.h"
#include "engine/physics/SphereCollider.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/RectTransform.h"
#include "gameplay/camera/CameraFollow.h"
#include "gameplay/edibles/Edible.h"
#include "gameplay/joysticks/MyDynamicJoystick.h"
#include "gameplay/player/Player.h"
#include "hud/boosters/CounterButtonBase.h"
#include "hud/offers/BuyBonusPanel.h"
#include "hud/offers/GetBonusPanel.h"
#include "hud/targets/TargetPanel.h"
#include "hud/timer/BoostPanel.h"
#include "hud/timer/TimerPanel.h"
#include "levels/LevelSpawner.h"
#include "levels/album/Album.h"
#include "screens/GamePanel.h"
#include "screens/LevelCompletePanel.h"
#include "screens/LosePanel.h"
#include "hud/offers/DailyGift.h"
#include "screens/MainPanel.h"
#include "screens/MapPanel.h"
#include "screens/StartControl.h"

namespace Slurp::App {

namespace {

constexpr int Finger = 3;           // the bot's steering finger
constexpr int TapFinger = 4;        // the bot's finger for buttons
constexpr int RetargetFrames = 15;  // choose a new object four times a second
constexpr int StuckFrames = 45;     // no headway for 0.75 s: take a detour
constexpr int DetourFrames = 40;
constexpr int AvoidFrames = 300;  // an object the slime could not reach is skipped for 5 s
constexpr float StartTimeoutFrames = 120;
constexpr int BoosterPressGapFrames = 30;   // half a second between booster presses
constexpr int PopupSettleFrames = 20;       // a pop-up's open clip, before pressing in it
constexpr float FarTargetDistance = 12.0f;  // Compass: the nearest target is this far away
constexpr float FreezeTimeShare = 0.4f;     // Freeze: less than this share of the time is left
constexpr float MagnetTimeShare = 0.9f;     // Magnet: once the level is under way
// The seed delays the first touch after the level starts by up to this many frames.
constexpr uint32_t FirstTouchSpreadFrames = 24;

// The scene object of type T, kept by handle so that the scene is searched again only once
// the object is gone (a reload); scene searches are the bot's main cost otherwise.
template <class T>
T* Find(Engine::Ref<T>& slot) {
    if (!slot) slot = Engine::FindObjectOfType<T>(true);
    return slot.Get();
}
template <class T>
T* Live(Engine::Ref<T>& slot) {
    T* found = Find(slot);
    return found && found->gameObject()->activeInHierarchy() ? found : nullptr;
}

Engine::Vector2 Centre(const Engine::Component* c) {
    auto* rt = c->GetComponent<Engine::RectTransform>();
    if (!rt) return c->transform()->Position();
    Engine::UiRect r = rt->WorldRect();
    return {r.x + r.width * 0.5f, r.y + r.height * 0.5f};
}

}  // namespace

std::string AttemptResult::ToJson() const {
    char line[512];
    std::snprintf(line, sizeof line,
                  "{\"level\":%d,\"displayLevel\":%d,\"result\":\"%s\",\"stars\":%d,\"coins\":%d,\"timeLeft\":%.2f,"
                  "\"frames\":%d,\"boostersUsed\":{\"Enlarge\":%d,\"Magnet\":%d,\"Compass\":%d,\"Freeze\":%d},"
                  "\"slimeLevel\":%d,\"cameraY\":%.2f,\"stalls\":%.2f,\"caughtUneaten\":%d,\"timeLimit\":%.2f,\"wallet\":%d,"
                  "\"gift\":%d,\"giftCoins\":%d,\"album\":%d",
                  level, displayLevel, completed ? "completed" : "lost", stars, coins, timeLeft, frames, boostersUsed[0],
                  boostersUsed[1], boostersUsed[2], boostersUsed[3], slimeLevel, cameraY, stalls, caughtUneaten, timeLimit, wallet,
                  gift, giftCoins, album);
    std::string out = line;
    if (replay) out += ",\"replay\":true";
    if (!openTargets.empty()) {
        out += ",\"open\":[";
        for (size_t i = 0; i < openTargets.size(); ++i) out += (i ? ",\"" : "\"") + openTargets[i] + "\"";
        out += "]";
    }
    return out + "}";
}

BoosterPolicy ParseBoosterPolicy(const std::string& text, BoosterPolicy fallback) {
    if (text == "off") return BoosterPolicy::Off;
    if (text == "free") return BoosterPolicy::Free;
    if (text == "all") return BoosterPolicy::All;
    return fallback;
}

void ApplyStartLevel(int level) {
    if (level < 1) return;
    // Above the last level the wrap decides what plays; the shown number is the one asked for.
    int content = Gameplay::LevelSpawner::ContentLevelFor(level);
    if (content != level)
        Engine::Log::Warning("--level " + std::to_string(level) + ": plays content level " + std::to_string(content) +
                             ", shown as level " + std::to_string(level));
    Engine::SaveBatch batch;
    Engine::SaveStore::Save("level", content);
    Engine::SaveStore::Save("displayLevel", level);
}

AutoplayBot::AutoplayBot(int attempts, float skill, uint32_t seed, BoosterPolicy boosters)
    : _attemptsWanted(attempts), _policy(boosters), _skill(std::clamp(skill, 0.05f, 1.0f)) {
    if (Casual()) _random ^= seed * 2654435761u + 0x9E3779B9u;
    _firstTouchDelay = static_cast<int>(seed % FirstTouchSpreadFrames);
}

void AutoplayBot::SetTakesGifts(bool on) {
    _takesGifts = on;
    if (on) UI::DailyGift::SetClock([] { return static_cast<std::time_t>(1780315200); });
}

float AutoplayBot::NextRandom() {
    _random = _random * 1664525u + 1013904223u;
    return static_cast<float>(_random >> 8) / static_cast<float>(1u << 24);
}

void AutoplayBot::Tick() {
    ++_frame;
    if (Done()) return;
    switch (_phase) {
        case Phase::WaitForMain: WaitForMain(); break;
        case Phase::Starting: Starting(); break;
        case Phase::Playing: Playing(); break;
        case Phase::Finishing: Finishing(); break;
        case Phase::Leaving: Leaving(); break;
    }
}

const char* AutoplayBot::Activity() const {
    switch (_phase) {
        case Phase::WaitForMain: return "load";
        case Phase::Starting: return "menu";
        case Phase::Playing: return "play";
        case Phase::Finishing: return "end";
        case Phase::Leaving: return "leave";
    }
    return "load";
}

void AutoplayBot::TapOn(const Engine::Component* c) { Engine::ScriptedInput::Tap(TapFinger, Centre(c)); }

// The main screen of a freshly loaded game scene, after its first frame.
void AutoplayBot::WaitForMain() {
    auto* main = Live(_scene.main);
    auto* start = Live(_scene.start);
    auto* spawner = Find(_scene.spawner);
    auto* controller = Find(_scene.controller);
    if (controller && controller->IsLoading()) return;
    if (!main && spawner && spawner->GameStarted() && Live(_scene.game)) {
        // A game scene without a main screen starts its level by itself.
        _level = spawner->LevelNumber();
        _displayLevel = spawner->DisplayLevelNumber();
        _replaying = spawner->Replaying();
        _startFrame = _frame;
        _phase = Phase::Starting;
        _phaseFrame = _frame;
        return;
    }
    if (!main || !start || !spawner) return;
    if (_frame - _phaseFrame < 5) return;  // let the screen settle (its first frame, the clips)
    if (HandleGrant()) return;
    if (auto gift = _takesGifts ? UI::DailyGift::Claim() : std::nullopt) {
        _giftDay = gift->day;
        _giftCoins = gift->coins;
        if (main) main->RefreshGift();
    }
    if (HandleReplay()) return;
    _replaying = spawner->Replaying();
    _level = spawner->LevelNumber();
    _displayLevel = spawner->DisplayLevelNumber();
    Engine::Transform* play = start->transform()->Find("PlayButton");
    TapOn(play ? static_cast<Engine::Component*>(play) : start);
    _startFrame = _frame;
    _phase = Phase::Starting;
    _phaseFrame = _frame;
}

bool AutoplayBot::HandleReplay() {
    if (_replayLevel <= 0) return false;
    auto* map = Find(_scene.map);
    auto* main = Live(_scene.main);
    if (!main || (map && _declinedOn && _declinedOn.Get() == map)) return false;
    if (_mapFrame >= 0 && _frame - _mapFrame < 5) return true;  // let the map settle
    if (!map || !map->IsOpen()) {
        if (!main->mapButton) return false;
        TapOn(main->mapButton.Get());
        _mapFrame = _frame;
        return true;
    }
    Panels::MapLevelView* stop = nullptr;
    for (int round : {1, 2})
        if (auto* v = map->StopView(_replayLevel, round); v && v->Stop().Replayable()) stop = v;
    if (!stop) {
        Engine::Log::Info("bot: level " + std::to_string(_replayLevel) + " is not finished yet; the saved level plays.");
        _declinedOn = map;
        if (map->closeButton) TapOn(map->closeButton.Get());
        _mapFrame = _frame;
        return true;
    }
    if (!map->IsStopInView(*stop)) {  // a finger drags the map until the stop shows
        map->ScrollToStop(*stop);
        _mapFrame = _frame;
        return true;
    }
    TapOn(stop);  // the replay's quick reload starts the level by itself
    _mapFrame = _frame;
    return true;
}

void AutoplayBot::Starting() {
    if (Live(_scene.game)) {
        _phase = Phase::Playing;
        _phaseFrame = _frame;
        _used = {};
        _wasRunning = {};
        _stallSeconds = 0.0f;
        _finishedCoins = -1;
        _touching.clear();
        _nextBoosterFrame = _frame + PopupSettleFrames;
        _popupSeenFrame = -1;
        _target = {};
        _avoid.clear();
        _progressFrame = _frame;
        _firstTouchFrame = _frame + _firstTouchDelay;
        return;
    }
    if (_frame - _phaseFrame > StartTimeoutFrames) {  // the tap went nowhere: try again
        _phase = Phase::WaitForMain;
        _phaseFrame = _frame;
    }
}

bool AutoplayBot::EndScreenShown(bool& completed) {
    if (Live(_scene.complete)) return completed = true;
    if (Live(_scene.lose)) {
        completed = false;
        return true;
    }
    return false;
}

void AutoplayBot::Playing() {
    bool completed = false;
    if (EndScreenShown(completed)) {
        ReleaseFinger();
        _completed = completed;
        // The spawner pays the coins when LevelCompleted is published, right after the
        // complete screen opened: read them a frame later.
        _recordAtFrame = _frame + 1;
        _phase = Phase::Finishing;
        _phaseFrame = _frame;
        return;
    }
    auto* spawner = Find(_scene.spawner);
    if (auto* controller = Find(_scene.controller); controller && controller->IsLoading()) {
        // The game went on without an end screen (one missing from the content): the attempt ended.
        ReleaseFinger();
        _completed = _finishedCoins >= 0;
        _recordAtFrame = _frame;
        _phase = Phase::Finishing;
        _phaseFrame = _frame;
        return;
    }
    if (spawner && spawner->LevelFinished()) {
        _finishedCoins = spawner->Coins();
        ReleaseFinger();  // targets done: the celebration runs before the complete screen
        return;
    }
    if (spawner && spawner->GameStarted()) CountStall();
    CountBoosterUses();
    if (HandleBoosters()) {
        ReleaseFinger();
        return;
    }
    if (_frame < _firstTouchFrame) {
        _progressFrame = _frame;  // waiting is not being stuck
        return;
    }
    Steer();
}

// The free-grant pop-up over the main screen: claim it once its open clip has played.
bool AutoplayBot::HandleGrant() {
    auto* grant = Live(_scene.grant);
    if (!grant) return false;
    if (grant->popup && grant->popup->Alpha() > 0.99f && grant->button && grant->button->IsInteractable() &&
        _frame >= _nextBoosterFrame) {
        TapOn(grant->button.Get());
        _nextBoosterFrame = _frame + PopupSettleFrames;
    }
    return true;
}

void AutoplayBot::CountStall() {
    auto* player = Live(_scene.player);
    if (!player) return;
    // The catcher: the slime's smallest "Player"-tagged trigger sphere (the magnet's is larger).
    const Engine::SphereCollider* catcher = nullptr;
    for (auto* c : player->GetComponentsInChildren<Engine::SphereCollider>(false))
        if (c->enabled() && c->IsTrigger() && c->CompareTag("Player") && (!catcher || c->Radius() < catcher->Radius()))
            catcher = c;
    if (!catcher) return;
    // Measured on the colliders' shapes, not through a physics query: a query syncs the world
    // early and so would change the play it measures.
    const Engine::Vector3 centre = catcher->WorldCenter();
    const float radius = catcher->WorldRadius();
    std::vector<std::pair<Engine::Ref<Gameplay::Edible>, int>> touching;
    bool stalled = false;
    for (Gameplay::Edible* e : Engine::FindObjectsOfType<Gameplay::Edible>(false)) {
        if (e->IsMovingToPlayer() || !player->CanEat(e->Level())) continue;
        bool touches = false;
        for (auto* c : e->GetComponentsInChildren<Engine::Collider>(false))
            touches |= c->enabled() && c->OverlapsSphere(centre, radius);
        if (!touches) continue;
        int frames = 1;
        for (auto& [seen, count] : _touching)
            if (seen.Get() == e) frames = count + 1;
        touching.push_back({Engine::Ref<Gameplay::Edible>(e), frames});
        // A touch that has just begun is caught at the next physics step, which a frame of
        // 1/60 s may not hold: only a third frame running is a stall.
        stalled |= frames >= 3;
    }
    _touching = std::move(touching);
    if (stalled) _stallSeconds += Engine::Time::DeltaTime();
}

void AutoplayBot::CountBoosterUses() {
    auto* strip = Find(_scene.boosts);
    if (!strip) return;
    for (auto& ref : strip->buttons) {
        auto* button = dynamic_cast<UI::CounterButtonBase*>(ref.Get());
        if (!button) continue;
        const int i = static_cast<int>(button->BoosterType());
        if (i < 0 || i >= 4) continue;
        const bool running = button->TimerIsActive();
        if (running && !_wasRunning[i]) ++_used[i];
        _wasRunning[i] = running;
    }
}

bool AutoplayBot::WantsBooster(const UI::CounterButtonBase& button) {
    auto* timer = Find(_scene.timer);
    const float share = timer && timer->Duration() > 0.0f ? timer->TimeRemaining() / timer->Duration() : 1.0f;
    switch (button.BoosterType()) {
        case Data::BoosterType::Enlarge: return _blockedTargets > 0;
        case Data::BoosterType::Magnet: return share < MagnetTimeShare;
        case Data::BoosterType::Compass: return _nearestTargetDistance > FarTargetDistance;
        case Data::BoosterType::Freeze: {
            // Freeze rescues a level that is running out of time. A bonus level cannot be lost
            // and keeps serving food, so buying time there would never end while coins last.
            auto* spawner = Find(_scene.spawner);
            return share < FreezeTimeShare && !(spawner && spawner->BonusLevel());
        }
    }
    return false;
}

bool AutoplayBot::HandleBoosters() {
    // The buy pop-up pauses the level: buy when the policy allows and the coins suffice,
    // otherwise close it.
    if (auto* buy = Live(_scene.buy)) {
        if (_popupSeenFrame < 0) _popupSeenFrame = _frame;
        if (_frame - _popupSeenFrame < PopupSettleFrames) return true;
        const bool buying = _policy == BoosterPolicy::All && buy->button && buy->button->IsInteractable();
        Engine::Button* press = buying ? buy->button.Get() : buy->closeButton.Get();
        if (press) TapOn(press);
        else buy->Close();  // a pop-up without a close control must not stall the bot
        _popupSeenFrame = -1;
        _nextBoosterFrame = _frame + BoosterPressGapFrames;
        return true;
    }
    _popupSeenFrame = -1;
    auto* strip = Live(_scene.boosts);
    if (!strip || _frame < _nextBoosterFrame) return false;
    const int money =
        Scripts::Core::ServiceLocator::GetService<Scripts::Core::Saves::CurrencySaveManager>().CurrencySaveData().Money();
    std::vector<UI::CounterButtonBase*> buttons;
    for (auto& ref : strip->buttons)
        if (auto* b = dynamic_cast<UI::CounterButtonBase*>(ref.Get());
            b && b->gameObject()->activeInHierarchy() && !b->IsLocked() && !b->IsPaused())
            buttons.push_back(b);
    // A free offer first, whatever the policy: the countdown waits for it, and its dim covers
    // the other buttons.
    UI::CounterButtonBase* press = nullptr;
    for (auto* b : buttons)
        if (!press && b->IsFree()) press = b;
    for (auto* b : buttons) {
        if (press || _policy == BoosterPolicy::Off || b->TimerIsActive() || !WantsBooster(*b)) continue;
        const bool affordable = b->boosterData && money >= b->boosterData->Price();
        if (b->Count() > 0 || (_policy == BoosterPolicy::All && affordable)) press = b;
    }
    if (!press) return false;
    TapOn(press);
    _nextBoosterFrame = _frame + BoosterPressGapFrames;
    return true;
}

void AutoplayBot::Record(bool completed) {
    AttemptResult r;
    r.level = _level;
    r.displayLevel = _displayLevel;
    r.completed = completed;
    r.frames = _recordAtFrame - _startFrame;  // until the end screen, however long the disk took
    r.boostersUsed = _used;
    r.stalls = _stallSeconds;
    for (auto* e : Engine::FindObjectsOfType<Gameplay::Edible>(false)) r.caughtUneaten += e->IsMovingToPlayer();
    if (auto* slime = Engine::FindObjectOfType<Gameplay::Player>()) r.slimeLevel = slime->Level();
    if (auto* rig = Engine::FindObjectOfType<Gameplay::CameraFollow>()) r.cameraY = rig->OffsetTarget().y;
    auto* spawner = Find(_scene.spawner);
    auto* timer = Find(_scene.timer);
    if (timer) {
        r.timeLeft = std::max(0.0f, timer->TimeRemaining());
        r.timeLimit = timer->Duration();
    }
    r.wallet = Scripts::Core::ServiceLocator::GetService<Scripts::Core::Saves::CurrencySaveManager>().CurrencySaveData().Money();
    if (!completed)
        if (auto* targets = Find(_scene.targets)) r.openTargets = targets->OpenTargetNames();
    if (completed) {
        auto* done = Find(_scene.complete);
        r.coins = done ? done->CoinsShown() : spawner ? spawner->Coins() : std::max(0, _finishedCoins);
        r.stars = !spawner || spawner->BonusLevel() || !timer ? 0 : timer->Stars();
    }
    r.gift = _giftDay;
    r.giftCoins = _giftCoins;
    r.replay = _replaying;
    r.album = Gameplay::Album::TakeAdded();
    _giftDay = _giftCoins = 0;
    _results.push_back(r);
    if (onAttempt) onAttempt(r);
}

// Waits for the end screen's button to become usable, then presses it like a player.
void AutoplayBot::Finishing() {
    if (_recordAtFrame >= 0) {
        // The result line, like the end screen, tells of coins only once they are on the disk;
        // nothing is pressed before it is recorded.
        if (_frame < _recordAtFrame) return;
        if (!_recordMark) _recordMark = Engine::SaveStore::Mark();
        if (!Engine::SaveStore::OnDisk(*_recordMark)) return;
        Record(_completed);
        _recordAtFrame = -1;
        _recordMark.reset();
    }
    if (Done()) return;
    if (!Live(_scene.complete) && !Live(_scene.lose)) {  // no end screen to press: the game goes on
        _phase = Phase::Leaving;
        _phaseFrame = _frame;
        return;
    }
    Engine::Button* button = nullptr;
    if (_completed) {
        // A player presses continue once the content has been revealed.
        auto* done = Live(_scene.complete);
        if (done && done->popup && done->popup->Alpha() > 0.99f) button = done->nextLevel.Get();
    } else if (auto* lose = Live(_scene.lose)) {
        button = lose->retryButton.Get();
    }
    // The lose screen's open clip takes 0.3 s; wait half a second before any press.
    if (!button || !button->IsInteractable() || _frame - _phaseFrame < 30) return;
    TapOn(button);
    _phase = Phase::Leaving;
    _phaseFrame = _frame;
}

void AutoplayBot::Leaving() {
    auto* controller = Find(_scene.controller);
    bool loading = controller && controller->IsLoading();
    if (loading) return;
    if (_frame - _phaseFrame > 10 && !Live(_scene.complete) && !Live(_scene.lose)) {
        _phase = Phase::WaitForMain;
        _phaseFrame = _frame;
    } else if (_frame - _phaseFrame > 120) {
        _phase = Phase::Finishing;  // the press was lost: press again
        _phaseFrame = _frame - 30;
    }
}

void AutoplayBot::ReleaseFinger() {
    _stick = {0.0f, 0.0f};
    if (!_fingerDown) return;
    Engine::ScriptedInput::Release(Finger, _fingerOrigin);
    _fingerDown = false;
}

Gameplay::Edible* AutoplayBot::ChooseTarget(const Engine::Vector3& from) {
    auto* player = Live(_scene.player);
    if (!player) return nullptr;
    // The target names whose cards are still open; none on a bonus level.
    std::vector<std::string> targetNames;
    if (auto* targets = Find(_scene.targets)) targetNames = targets->OpenTargetNames();
    std::erase_if(_avoid, [this](auto& a) { return !a.first || a.second < _frame; });
    Gameplay::Edible* best = nullptr;
    float bestScore = std::numeric_limits<float>::max();
    _blockedTargets = 0;
    _nearestTargetDistance = 0.0f;
    float nearestTarget = std::numeric_limits<float>::max();
    for (Gameplay::Edible* e : Engine::FindObjectsOfType<Gameplay::Edible>(false)) {
        if (e->IsMovingToPlayer() || !e->enabled()) continue;
        if (!player->CanEat(e->Level())) {
            for (auto& n : targetNames) _blockedTargets += n == e->gameObject()->Name();
            continue;
        }
        bool avoided = false;
        for (auto& a : _avoid) avoided |= a.first.Get() == e;
        if (avoided) continue;
        Engine::Vector3 d = e->transform()->Position() - from;
        float distance = std::sqrt(d.x * d.x + d.z * d.z);
        bool isTarget = false;
        for (auto& n : targetNames) isTarget |= n == e->gameObject()->Name();
        if (isTarget) nearestTarget = std::min(nearestTarget, distance);
        // Targets first: any target beats anything else within reach of the whole floor. A
        // casual player misjudges distances and takes what is close when a target is far.
        float score = distance + (isTarget ? 0.0f : 1000.0f);
        if (Casual())
            score = distance * (1.0f + 2.0f * (1.0f - _skill) * NextRandom()) + (isTarget ? 0.0f : 6.0f / (1.0f - _skill));
        if (score < bestScore) {
            bestScore = score;
            best = e;
        }
    }
    if (nearestTarget < std::numeric_limits<float>::max()) _nearestTargetDistance = nearestTarget;
    return best;
}

// One frame of the thumb: pick what to go for, notice being stuck, aim, turn the stick and
// drag the finger there.
void AutoplayBot::Steer() {
    auto* player = Live(_scene.player);
    auto* joysticks = Find(_scene.joysticks);
    Engine::Joystick* stick = joysticks ? joysticks->Joystick() : nullptr;
    if (!player || !stick || !stick->gameObject()->activeInHierarchy()) {
        ReleaseFinger();
        return;
    }
    const Engine::Vector3 at = player->transform()->Position();
    RetargetIfDue(at);
    CheckHeadway(at);
    if (Casual() && _frame < _pauseUntil && _frame >= _detourUntil) {  // the thumb is lifted a while
        ReleaseFinger();
        return;
    }
    Engine::Vector2 direction = WantedDirection(at);
    float length = std::sqrt(direction.x * direction.x + direction.y * direction.y);
    if (length < 1e-4f) {
        ReleaseFinger();
        return;
    }
    direction /= length;
    if (Casual()) direction = TurnThumbToward(direction);
    DragFinger(*stick, direction);
}

// A new target when the old one is gone, flying to the mouth, or due for a fresh look; the
// casual player also draws how far off the mark they aim and whether they lift the thumb.
void AutoplayBot::RetargetIfDue(const Engine::Vector3& at) {
    const int retargetFrames = Casual() ? static_cast<int>(RetargetFrames / (_skill * _skill)) : RetargetFrames;
    if (_target && _frame < _retargetFrame && !_target->IsMovingToPlayer()) return;
    _target = ChooseTarget(at);
    _retargetFrame = _frame + retargetFrames;
    if (!Casual()) return;
    _aimError = (NextRandom() * 2.0f - 1.0f) * (1.0f - _skill) * 1.2f;  // up to 34 degrees at 0.5
    if (NextRandom() < 0.5f * (1.0f - _skill)) _pauseUntil = _frame + static_cast<int>(40 * (1.0f - _skill));
    if (_target) _aimPoint = _target->transform()->Position();
    _lookFrame = _frame;
}

// Headway check: stuck against something too big or a wall, go round it for a while and leave
// that target alone for longer.
void AutoplayBot::CheckHeadway(const Engine::Vector3& at) {
    const int stuckFrames = Casual() ? static_cast<int>(StuckFrames / _skill) : StuckFrames;
    Engine::Vector3 moved = at - _lastPosition;
    if (moved.x * moved.x + moved.z * moved.z > 0.04f) {
        _lastPosition = at;
        _progressFrame = _frame;
    } else if (_frame - _progressFrame > stuckFrames && _frame >= _detourUntil) {
        float angle = NextRandom() * 6.2831853f;
        _detour = {std::cos(angle), std::sin(angle)};
        _detourUntil = _frame + DetourFrames;
        if (_target) _avoid.push_back({_target, _frame + AvoidFrames});
        _target = {};
        _progressFrame = _frame;
    }
}

// Where the thumb wants to go, not yet of unit length (zero: nowhere): the detour while one
// runs, else toward the target, as the casual player last saw it and off by their aim error.
Engine::Vector2 AutoplayBot::WantedDirection(const Engine::Vector3& at) {
    if (_frame < _detourUntil) return _detour;
    if (!_target) return {0.0f, 0.0f};
    // The casual player looks at a moving object again only every few frames.
    const int lookFrames = 1 + static_cast<int>(12.0f * (1.0f - _skill));
    if (!Casual() || _frame - _lookFrame >= lookFrames) {
        _aimPoint = _target->transform()->Position();
        _lookFrame = _frame;
    }
    Engine::Vector3 d = _aimPoint - at;
    Engine::Vector2 direction{d.x, d.z};
    if (Casual()) {
        float c = std::cos(_aimError), s = std::sin(_aimError);
        direction = {c * direction.x - s * direction.y, s * direction.x + c * direction.y};
    }
    return direction;
}

// The casual thumb turns the stick gradually: at most `turn` radians a frame toward `wanted`
// (a unit direction); returns the direction it holds now.
Engine::Vector2 AutoplayBot::TurnThumbToward(const Engine::Vector2& wanted) {
    const float turn = 0.02f + 0.2f * _skill * _skill;
    float held = std::atan2(_stick.y, _stick.x), aim = std::atan2(wanted.y, wanted.x);
    float delta = std::remainder(aim - held, 6.2831853f);
    if (_stick.x * _stick.x + _stick.y * _stick.y < 0.5f) {  // a fresh touch lands where it is meant
        held = aim;
        delta = 0.0f;
    }
    held += std::clamp(delta, -turn, turn);
    _stick = {std::cos(held), std::sin(held)};
    return _stick;
}

// The finger lands in the lower middle of the joystick's area and drags within the stick's
// radius, as a thumb does; a new touch (or another stick) first lands, and moves from the next
// frame.
void AutoplayBot::DragFinger(Engine::Joystick& stick, const Engine::Vector2& direction) {
    auto* area = stick.GetComponent<Engine::RectTransform>();
    Engine::UiRect r = area ? area->WorldRect() : Engine::UiRect{0, 0, 540, 480};
    float radius = 60.0f;
    if (stick.background) radius = std::max(20.0f, stick.background->WorldRect().width * 0.5f);
    if (!_fingerDown || _joystick.Get() != &stick) {
        ReleaseFinger();
        _fingerOrigin = {r.x + r.width * 0.5f, r.y + std::min(r.height * 0.35f, radius * 2.5f)};
        Engine::ScriptedInput::Press(Finger, _fingerOrigin);
        _fingerDown = true;
        _joystick = &stick;
        return;
    }
    Engine::ScriptedInput::Move(Finger, _fingerOrigin + direction * radius * 1.05f);
}

}  // namespace Slurp::App
