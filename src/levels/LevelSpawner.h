#pragma once
// The one level controller of the game scene. At creation it reads which level to play from the
// save store ("level", "displayLevel"), builds that level from "Levels/Level{n}" with the pattern
// generators filled from the authored item pack, loads "LevelData/Level{n}", and sets up the
// timer (not running) and the target panel. It then answers two level events: LevelStarted
// (opens the in-level screen, marks the game started) and LevelCompleted (stars, coin reward
// paid into the wallet, analytics, next level numbers saved; after 20 comes 10).
//
// Readers outside the level code reach these values through Gameplay::LevelLink (the shop
// through ILevelProgress, which LevelLink answers): the slime moves only while GameStarted() &&
// !LevelFinished(); an eaten edible adds its level to Coins(); booster buttons, offers and the
// shop read LevelNumber(); screens read DisplayLevelNumber() and BonusLevel().
#include "core/saves/Records.h"
#include <memory>
#include <string>
#include <vector>

#include "core/services/Singleton.h"
#include "engine/core/Routine.h"
#include "levels/data/LevelData.h"
#include "levels/generation/PackType.h"

namespace Engine {
class Material;
}
namespace Generation {
class PatternGenerator;
}

namespace Gameplay {

class LevelSpawner : public Scripts::Core::Singleton<LevelSpawner> {
public:
    // Level numbers run 1..LastLevel, then repeat from WrapLevel.
    static constexpr int LastLevel = 20;
    static constexpr int WrapLevel = 10;
    // The countdown of a level whose data gives no usable time, seconds.
    static constexpr float DefaultLevelTime = 90.0f;
    static constexpr int RequiredRewards = 3;  // one base reward per star count

    // Authored.
    Generation::PackType itemFolder = Generation::PackType::Test;
    std::shared_ptr<Engine::Material> floorMaterial;  // optional: replaces the level's floor material
    int levelNumber = 1;                              // played as authored only with customLevel
    bool customLevel = false;
    int defaultReward = 50;  // coins when the data holds fewer than three star rewards

    LevelSpawner() = default;
    void VisitFields(Engine::FieldVisitor& v) override;

    int LevelNumber() const { return levelNumber; }
    int DisplayLevelNumber() const { return _displayLevelNumber; }
    bool BonusLevel() const { return _bonusLevel; }
    bool GameStarted() const { return _gameStarted; }
    void SetGameStarted(bool value) { _gameStarted = value; }
    bool LevelFinished() const { return _levelFinished; }
    void SetLevelFinished(bool value) { _levelFinished = value; }
    int Coins() const { return _coins; }
    void SetCoins(int value) { _coins = value; }
    // The loaded level data; null when "LevelData/Level{n}" could not be loaded.
    const Data::LevelData* LoadedData() const { return _data.get(); }
    // The level template's instance under the spawner; null when the template was missing.
    Engine::GameObject* LevelInstance() const { return _levelInstance.Get(); }

    // The two building steps, run at creation (SetupLevel also when SpawnLevel failed). At
    // creation they are handed to the scene build a piece at a time (the template, its copy,
    // each pattern generator, the settle in short runs), so a build spread over frames gives
    // each piece a slice; in one go it is the same steps in the same order.
    void SpawnLevel();
    void SetupLevel();

    // Level event handlers.
    void LevelStarted();
    void LevelCompleted();
    void LevelLost();
    // A replay of an earlier level, asked for from the journey map (SceneController::Replay):
    // the saved level numbers stay as they are, and the completion pays only for the stars it
    // adds to the level's best.
    bool Replaying() const { return _replay; }
    // The stars a replay had to beat: the level's best, at least one (a level completed
    // before the records were kept earned one at least).
    int ReplayStarsBefore() const { return _replayStarsBefore; }
    // What a replay pays: the base reward of its stars less that of the stars already earned,
    // nothing when it adds none. `rewards` holds the base rewards for 1, 2 and 3 stars.
    static int ReplayReward(const std::vector<int>& rewards, int starsBefore, int stars);
    // The records of the last completion (best before, this run, whether it beat it).
    const Scripts::Core::Saves::CompletionRecord& LastRecord() const { return _lastRecord; }

    // The level number that follows `level` (the wrap after LastLevel); pure, for callers and tests.
    static int NextLevelNumber(int level);
    // The content level played for a level number: itself from 1 to LastLevel, then
    // WrapLevel..LastLevel over and over (21 -> 10, 31 -> 20, 32 -> 10); below 1 the first level.
    static int ContentLevelFor(int shown);

    void Awake() override;
    // Without a main screen (its template missing) nothing could start the level: it starts
    // at once.
    void Start() override;
    void OnDestroy() override;

private:
    // `level`, or the next level after it whose template and data both load.
    static int PlayableLevelFrom(int level);
    Engine::Routine StartWithoutMainScreen();
    // SpawnLevel's pieces: the copy of the template (false when there is none), the next
    // pattern generator (false when all have run), `steps` steps of the settle.
    bool PlaceLevel();
    bool GenerateNext();
    void Settle(int steps);
    void Subscribe();
    std::string PackFolder() const;
    int NormalLevelReward();
    // Plays the replay the scene controller carries, if any (after the saved numbers are read).
    void TakeReplay();
    void AdvanceLevel();
    static int SlimeSize();  // the slime's size level, 0 without a slime

    int _displayLevelNumber{};
    bool _gameStarted{};
    bool _levelFinished{};
    int _coins{};
    bool _bonusLevel{};
    bool _replay{};
    int _replayStarsBefore{};
    std::shared_ptr<const Data::LevelData> _data;
    Engine::Ref<Engine::GameObject> _levelInstance;
    bool _subscribed{};
    bool _levelPlaced{};
    std::vector<Engine::Ref<Generation::PatternGenerator>> _generators;  // in build order
    size_t _nextGenerator{};
    int _settleLeft{};  // physics steps of the settle still to run
    Scripts::Core::Saves::CompletionRecord _lastRecord;
};

}  // namespace Gameplay
