#include "levels/LevelSpawner.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/events/EventBuses.h"
#include "core/panels/PanelManager.h"
#include "core/saves/CurrencySaveManager.h"
#include "core/saves/Records.h"
#include "core/scenes/SceneController.h"
#include "core/services/ServiceLocator.h"
#include "engine/assets/Resources.h"
#include "levels/album/Album.h"
#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Material.h"
#include "engine/services/Analytics.h"
#include "engine/storage/SaveStore.h"
#include "gameplay/LevelLink.h"
#include "gameplay/edibles/Edible.h"
#include "gameplay/player/Player.h"
#include "hud/boosters/MagnetButton.h"
#include "hud/targets/TargetPanel.h"
#include "hud/timer/TimerPanel.h"
#include "levels/generation/Packs.h"
#include "levels/generation/PatternGenerator.h"
#include "screens/CurrencyPanel.h"
#include "screens/GamePanel.h"
#include "screens/LevelCompletePanel.h"
#include "screens/MainPanel.h"

namespace Gameplay {

using Scripts::Core::ServiceLocator;
using Scripts::Events::LevelEventBus;
using Scripts::Events::LevelEventType;
using PanelManager = Scripts::UI::Core::Panels::PanelManager;
using Listener = Scripts::Events::Listener<>;

namespace {
const char* const LevelKey = "level";
const char* const DisplayLevelKey = "displayLevel";
constexpr int SettleSteps = 90;  // physics steps run at build time (1.8 s at the fixed step)
constexpr int SettleStepsAtOnce = 10;  // a piece of the settle: well under a slice of a spread build

PanelManager& PanelsManager() { return ServiceLocator::GetService<PanelManager>(); }

std::string LevelName(int level) { return "LEVEL " + std::to_string(level); }
}  // namespace

// Only authored fields are visited; coins, flags and loaded data are run state that Awake and the
// event handlers rebuild.
void LevelSpawner::VisitFields(Engine::FieldVisitor& v) {
    Singleton::VisitFields(v);
    Engine::Field(v, "itemFolder", itemFolder);
    Engine::Field(v, "floorMaterial", floorMaterial);
    Engine::Field(v, "levelNumber", levelNumber);
    Engine::Field(v, "customLevel", customLevel);
    Engine::Field(v, "defaultReward", defaultReward);
}

// The same folder goes to the generators and to the target panel, so items and targets come from
// one pack.
std::string LevelSpawner::PackFolder() const { return Generation::PackName(itemFolder); }

int LevelSpawner::NextLevelNumber(int level) {
    // Only the step just past LastLevel wraps: 20 gives 21 and so 10, while 7 gives 8.
    int next = level + 1;
    return next == LastLevel + 1 ? WrapLevel : next;
}

int LevelSpawner::ContentLevelFor(int shown) {
    if (shown < 1) return 1;
    if (shown <= LastLevel) return shown;
    // Eleven levels repeat (10 to 20). For 45, 45 - 21 = 24 and 24 % 11 = 2, which gives level 12.
    const int cycle = LastLevel - WrapLevel + 1;
    return WrapLevel + static_cast<int>((static_cast<int64_t>(shown) - (LastLevel + 1)) % cycle);
}

void LevelSpawner::Awake() {
    Singleton::Awake();
    if (!customLevel) {
        // The two numbers are recovered together: one that cannot be read (another type) is
        // worked out from the other, and both are saved again, so they never disagree for good.
        int stored = 1, shown = 0;
        const Engine::SaveResult level = Engine::SaveStore::LoadInto(LevelKey, stored);
        const Engine::SaveResult display = Engine::SaveStore::LoadInto(DisplayLevelKey, shown);
        const bool levelBad = level.status == Engine::SaveStatus::Failed;
        const bool displayBad = display.status == Engine::SaveStatus::Failed;
        if (levelBad) {
            stored = display.Ok() ? ContentLevelFor(shown) : 1;
            Engine::Log::Warning("Saved \"" + std::string(LevelKey) + "\" cannot be used (" + level.message +
                                 "); playing level " + std::to_string(stored) +
                                 (display.Ok() ? ", the one of the shown level." : "."));
        }
        levelNumber = ContentLevelFor(stored);
        if (levelNumber != stored)
            Engine::Log::Warning("Saved \"" + std::string(LevelKey) + "\" " + std::to_string(stored) +
                                 " is not a level; playing level " + std::to_string(levelNumber) + ".");
        if (displayBad)
            Engine::Log::Warning("Saved \"" + std::string(DisplayLevelKey) + "\" cannot be used (" + display.message +
                                 "); showing level " + std::to_string(levelNumber) + ".");
        _displayLevelNumber = display.Ok() ? shown : levelNumber;
        if (_displayLevelNumber < levelNumber) {
            Engine::Log::Warning("Saved \"" + std::string(DisplayLevelKey) + "\" " + std::to_string(_displayLevelNumber) +
                                 " is below the level " + std::to_string(levelNumber) + "; showing " +
                                 std::to_string(levelNumber) + ".");
            _displayLevelNumber = levelNumber;
        }
        if (levelBad || displayBad) {
            Engine::SaveBatch batch;
            Engine::SaveStore::Save(LevelKey, levelNumber);
            Engine::SaveStore::Save(DisplayLevelKey, _displayLevelNumber);
        }
    }
    _coins = 0;
    Scripts::Core::Saves::Records::ResetPending();
    UI::MagnetButton::Set(false);
    // The level is built in pieces handed to the scene build, in the order of SpawnLevel and
    // SetupLevel (a spread build gives each its slice; in one go they run here, at once).
    Engine::Runtime& rt = *Engine::Runtime::Current();
    rt.AddLoadWork(
        [this] {
            if (!customLevel) TakeReplay();
            levelNumber = PlayableLevelFrom(levelNumber);
            Gameplay::Album::SetLevel(customLevel ? 0 : levelNumber);  // a level built by hand fills no page
            return true;
        },
        true);
    rt.AddLoadWork(
        [this] {
            _levelPlaced = PlaceLevel();
            _settleLeft = _levelPlaced ? SettleSteps : 0;
            return true;
        },
        true);
    rt.AddLoadWork([this] { return !GenerateNext(); });
    rt.AddLoadWork([this] {
        Settle(std::min(_settleLeft, SettleStepsAtOnce));
        return _settleLeft == 0;
    });
    rt.AddLoadWork([this] {
        SetupLevel();
        Subscribe();
        return true;
    });
}

void LevelSpawner::Subscribe() {
    LevelEventBus::Subscribe(LevelEventType::LevelStarted, Listener(this, &LevelSpawner::LevelStarted));
    LevelEventBus::Subscribe(LevelEventType::LevelCompleted, Listener(this, &LevelSpawner::LevelCompleted));
    LevelEventBus::Subscribe(LevelEventType::LevelLost, Listener(this, &LevelSpawner::LevelLost));
    _subscribed = true;
    LevelLink::Offer(*this);
}

void LevelSpawner::TakeReplay() {
    auto* controller = Scripts::Core::SceneController::I();
    if (!controller || !controller->Replay().Active()) return;
    const auto replay = controller->Replay();
    if (replay.level > LastLevel || ContentLevelFor(replay.shown) != replay.level) {
        Engine::Log::Warning("A replay of level " + std::to_string(replay.level) + " shown as " + std::to_string(replay.shown) +
                             " is no level of the journey; level " + std::to_string(levelNumber) + " plays.");
        return;
    }
    if (PlayableLevelFrom(replay.level) != replay.level) return;  // the error names what is missing
    _replay = true;
    levelNumber = replay.level;
    _displayLevelNumber = replay.shown;
    _replayStarsBefore = std::max(1, Scripts::Core::Saves::Records::Best(replay.level).stars);
}

int LevelSpawner::ReplayReward(const std::vector<int>& rewards, int starsBefore, int stars) {
    auto base = [&](int n) { return n >= 1 && static_cast<size_t>(n) <= rewards.size() ? rewards[static_cast<size_t>(n - 1)] : 0; };
    return stars > starsBefore ? std::max(0, base(stars) - base(starsBefore)) : 0;
}

void LevelSpawner::OnDestroy() {
    LevelLink::Withdraw(*this);
    if (!_subscribed) return;
    LevelEventBus::Unsubscribe(LevelEventType::LevelStarted, Listener(this, &LevelSpawner::LevelStarted));
    LevelEventBus::Unsubscribe(LevelEventType::LevelCompleted, Listener(this, &LevelSpawner::LevelCompleted));
    LevelEventBus::Unsubscribe(LevelEventType::LevelLost, Listener(this, &LevelSpawner::LevelLost));
}

void LevelSpawner::Start() {
    if (customLevel || !ServiceLocator::IsRegistered<Scripts::UI::Core::Panels::PanelManager>()) return;
    if (PanelsManager().HasPanel<Panels::MainPanel>()) return;
    Engine::Log::Error("The game scene has no main screen; level " + std::to_string(levelNumber) + " starts at once.");
    StartCoroutine(StartWithoutMainScreen());
}

Engine::Routine LevelSpawner::StartWithoutMainScreen() {
    // After every component's first frame, as a tap on the start control would be.
    co_await Engine::NextFrame();
    // If a start arrived during the awaited frame, a second event would switch the panels again
    // and report the level's start twice.
    if (!_gameStarted) LevelEventBus::Publish(LevelEventType::LevelStarted);
}

int LevelSpawner::PlayableLevelFrom(int level) {
    // A level whose template or data cannot be loaded would leave a level that never starts
    // nor ends: play the next one that loads instead (the error names what is missing).
    int candidate = level;
    // The wrap would let this run for ever, so the tries are counted: LastLevel + 1 of them. From
    // 15 it goes 15 to 20, then on from 10, and never back to 1 to 9.
    for (int tries = 0; tries <= LastLevel; ++tries, candidate = NextLevelNumber(candidate)) {
        std::string templatePath = "Levels/Level" + std::to_string(candidate);
        std::string dataPath = "LevelData/Level" + std::to_string(candidate);
        auto tpl = Engine::Resources::Load<Engine::Template>(templatePath);
        auto data = Engine::Resources::Load<Data::LevelData>(dataPath);
        if (tpl && tpl->Root() && data) {
            if (candidate != level)
                Engine::Log::Error("Level " + std::to_string(level) + " cannot be played; playing level " +
                                   std::to_string(candidate) + " instead.");
            return candidate;
        }
        std::string missing;
        if (!tpl || !tpl->Root()) missing = "no level template \"" + templatePath + "\"";
        if (!data) missing += (missing.empty() ? "" : ", ") + std::string("no level data \"") + dataPath + "\"";
        Engine::Log::Error("Level " + std::to_string(candidate) + " cannot be played: " + missing + ".");
    }
    return level;  // nothing plays: the errors above say why
}

void LevelSpawner::SpawnLevel() {
    if (!PlaceLevel()) return;
    while (GenerateNext()) {
    }
    _settleLeft = SettleSteps;
    Settle(SettleSteps);
}

bool LevelSpawner::PlaceLevel() {
    std::string path = "Levels/Level" + std::to_string(levelNumber);
    auto level = Engine::Resources::Load<Engine::Template>(path);
    if (!level || !level->Root()) {
        Engine::Log::Error("Failed to load level prefab at path: " + path);
        return false;
    }
    Engine::GameObject* instance = Engine::Instantiate(level->Root(), transform(), false);
    _levelInstance = instance;
    if (floorMaterial && instance) {
        if (auto* packs = instance->GetComponent<Generation::Packs>()) packs->UpdateFloor(floorMaterial);
        else Engine::Log::Warning("Level template \"" + path + "\" has no Packs at its root: the floor keeps its material.");
    }
    _generators.clear();
    for (Generation::PatternGenerator* generator : Generation::Packs::GeneratorsInBuildOrder(gameObject()))
        _generators.emplace_back(generator);
    _nextGenerator = 0;
    return true;
}

bool LevelSpawner::GenerateNext() {
    while (_nextGenerator < _generators.size()) {
        Generation::PatternGenerator* generator = _generators[_nextGenerator++].Get();
        if (!generator) continue;
        generator->Generate(PackFolder());
        return true;
    }
    _generators.clear();
    return false;
}

void LevelSpawner::Settle(int steps) {
    // Let what was just laid out come to rest (items dropped the last few millimetres, heaps
    // that touch pushed apart) before the first frame, so the main screen shows a still level.
    // Run in pieces, the settle is the same: nothing else steps the world in between.
    steps = std::min(steps, _settleLeft);
    if (steps <= 0) return;
    _settleLeft -= steps;
    if (auto* physics = Engine::PhysicsWorld::Current()) physics->Settle(steps, Engine::Time::FixedDeltaTime());
}

void LevelSpawner::SetupLevel() {
    std::string path = "LevelData/Level" + std::to_string(levelNumber);
    _data = Engine::Resources::Load<Data::LevelData>(path);
    // With no data the panels are left alone and _data stays null, for which LevelCompleted pays
    // defaultReward.
    if (!_data) {
        Engine::Log::Error("Failed to load level data at path: " + path);
        return;
    }
    float seconds = static_cast<float>(_data->LevelTimeInSeconds());
    // Zero and negative times fail the first test, so 0 becomes 90 s; written as a negation, it
    // would catch NaN too.
    if (!(seconds > 0.0f) || !std::isfinite(seconds)) {
        Engine::Log::Error("Level data \"" + path + "\": levelTimeInSeconds " + std::to_string(_data->LevelTimeInSeconds()) +
                           " is not a time; the level gets " + std::to_string(static_cast<int>(DefaultLevelTime)) + " s.");
        seconds = DefaultLevelTime;
    }
    if (auto* timer = PanelsManager().GetPanel<UI::TimerPanel>()) timer->Setup(seconds, _data->BonusLevel());
    auto* targets = PanelsManager().GetPanel<UI::TargetPanel>();
    // Stored before the early return, since LevelCompleted needs the flag even without a target
    // panel.
    _bonusLevel = _data->BonusLevel();
    if (!targets) return;
    if (_bonusLevel) targets->BonusLevel();
    else targets->Setup(_data->Targets(), PackFolder());
}

void LevelSpawner::LevelStarted() {
    PanelsManager().Open<Panels::GamePanel>();
    PanelsManager().Close<Panels::MainPanel>();
    PanelsManager().Close<Scripts::UI::Panels::CurrencyPanel>();
    _gameStarted = true;
    Engine::Analytics::Progression(Engine::ProgressionStatus::Start, LevelName(levelNumber));
}

int LevelSpawner::NormalLevelReward() {
    auto* timer = PanelsManager().GetPanel<UI::TimerPanel>();
    float duration = timer ? timer->Duration() : 0.0f;
    float remaining = timer ? timer->TimeRemaining() : 0.0f;
    int stars = timer ? timer->Stars() : 1;
    float reward = static_cast<float>(_data->CoinRewardsByStars()[static_cast<size_t>(stars - 1)]);
    int coins = _replay ? ReplayReward(_data->CoinRewardsByStars(), _replayStarsBefore, stars)
                        : static_cast<int>(Engine::Random::Range(0.9f * reward, 1.1f * reward));
    Engine::Analytics::Design("Stars", {{"StarCount", stars},
                                        {"LevelTime", static_cast<double>(duration)},
                                        {"TimeSpent", static_cast<double>(duration - remaining)},
                                        {"Level", levelNumber}});
    return coins;
}

void LevelSpawner::LevelCompleted() {
    // Coins, level and shown level reach the disk in one write: a kill between them could
    // otherwise pay a level twice or leave the shown number behind for good.
    Engine::SaveBatch batch;
    // What the slime has caught is its own: the items still flying to the mouth are eaten now,
    // before the count (on a bonus level each pays its coins).
    for (Gameplay::Edible* e : Engine::FindObjectsOfType<Gameplay::Edible>(false)) e->SwallowNow();
    _levelFinished = true;
    if (_bonusLevel) {
        if (_replay) _coins = 0;  // a replay pays for stars only, and the bonus level has none
        Engine::Analytics::Design("Stars", {{"BonusLevel", _coins}, {"Level", levelNumber}});
    } else if (!_data || _data->CoinRewardsByStars().size() < RequiredRewards) {
        _coins = _replay ? 0 : defaultReward;
    } else {
        _coins = NormalLevelReward();
    }
    using Scripts::Core::Saves::CurrencySaveManager;
    int balance = -1;  // the wallet after the pay, for the completion screen
    if (ServiceLocator::IsRegistered<CurrencySaveManager>()) {
        auto& wallet = ServiceLocator::GetService<CurrencySaveManager>().CurrencySaveData();
        wallet.AdjustMoney(_coins, false);
        balance = wallet.Money();
    } else Engine::Log::Error("LevelSpawner: no CurrencySaveManager registered; " + std::to_string(_coins) + " coins not paid.");
    Engine::Analytics::Progression(Engine::ProgressionStatus::Complete, LevelName(levelNumber));
    // The best result and the totals go in the same write as the coins.
    auto* timer = PanelsManager().GetPanel<UI::TimerPanel>();
    const int stars = _bonusLevel ? 0 : (timer ? timer->Stars() : 1);
    const float timeLeft = timer ? timer->TimeRemaining() : 0.0f;
    _lastRecord = Scripts::Core::Saves::Records::Complete(levelNumber, stars, timeLeft, SlimeSize());
    Album::SavePending();  // and what the album gained
    // The completion screen shows what was paid and for how many stars, handed over here: whether it opened before this
    // publish or opens after it, and whichever listener of the publish ran first.
    if (PanelsManager().HasPanel<Panels::LevelCompletePanel>())
        PanelsManager().GetPanel<Panels::LevelCompletePanel>()->Paid(
            {_coins, stars, _lastRecord.newBest, balance, _replay,
             _replay && !_bonusLevel ? std::max(0, stars - _replayStarsBefore) : 0});
    if (!_replay) AdvanceLevel();
}

void LevelSpawner::LevelLost() {
    if (customLevel) return;
    Engine::SaveBatch batch;  // the totals and the album: one write
    Scripts::Core::Saves::Records::Lost(SlimeSize());
    Album::SavePending();
}

int LevelSpawner::SlimeSize() {
    Gameplay::Player* player = Engine::FindObjectOfType<Gameplay::Player>();
    return player ? player->Level() : 0;
}

void LevelSpawner::AdvanceLevel() {
    levelNumber = NextLevelNumber(levelNumber);
    // Incrementing the largest int would overflow, so the shown number stops there.
    if (_displayLevelNumber < std::numeric_limits<int>::max()) ++_displayLevelNumber;
    Engine::SaveStore::Save(LevelKey, levelNumber);
    Engine::SaveStore::Save(DisplayLevelKey, _displayLevelNumber);
}

}  // namespace Gameplay

SLURP_COMPONENT(Gameplay::LevelSpawner, "LevelSpawner");
