// The journey map in the authored game scene: what it shows of the save, and the replays of
// finished levels chosen on it (the saved level stays, a replay pays only for new stars).
#include <set>
#include <string>

#include "GameSceneFixture.h"
#include "core/saves/CurrencySaveManager.h"
#include "core/saves/Records.h"
#include "engine/assets/Resources.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "hud/timer/TimerPanel.h"
#include "levels/data/LevelData.h"
#include "screens/GamePanel.h"
#include "screens/LevelCompletePanel.h"
#include "screens/LosePanel.h"
#include "screens/MapPanel.h"
#include "screens/PauseActions.h"

using namespace Panels;
using Scripts::Core::Saves::LevelBest;
using Scripts::Core::Saves::Records;
using Slurp::Test::GameSceneTest;

namespace {

class JourneyMapTest : public GameSceneTest {
protected:
    // The map as a player opens it: the main screen's map button.
    MapPanel* OpenMap() {
        auto* map = Find<MapPanel>();
        if (!IsOpen(map)) TapOn(Main()->mapButton.Get());
        map = Find<MapPanel>();
        return IsOpen(map) ? map : nullptr;
    }
    // Scrolls the stop into view (as a drag would) and taps it.
    void TapStop(MapPanel& map, int level, int round) {
        MapLevelView* stop = map.StopView(level, round);
        ASSERT_NE(stop, nullptr) << level;
        if (!map.IsStopInView(*stop)) map.ScrollToStop(*stop);
        Step(1);
        ASSERT_TRUE(map.IsStopInView(*stop));
        TapOn(stop);
    }
    static void SaveBest(int level, int stars, float left = 10.0f) {
        LevelBest best;
        best.stars = stars;
        best.timeLeft = left;
        Engine::SaveStore::Save(Records::BestKey(level), best);
    }
    static int Money() {
        return Scripts::Core::ServiceLocator::GetService<Scripts::Core::Saves::CurrencySaveManager>().CurrencySaveData().Money();
    }
    // The level ends now with `stars` stars, its targets done, as the target panel ends it.
    void CompleteWithStars(int stars) {
        auto* timer = Find<UI::TimerPanel>();
        timer->Setup(3.0f, false);
        timer->Run();
        StepSeconds(stars == 3 ? 0.3f : stars == 2 ? 1.5f : 2.4f);
        timer->StopTimer();
        ASSERT_EQ(timer->Stars(), stars);
        Manager().Open<LevelCompletePanel>();
        Scripts::Events::LevelEventBus::Publish(Scripts::Events::LevelEventType::LevelCompleted);
    }
    static bool Shown(const Engine::Ref<Engine::GameObject>& go) { return go && go->activeSelf(); }
    static int GoldStars(const MapLevelView& v) {
        int n = 0;
        for (const auto& s : v.stars) n += s && s->GetColor() == v.starOn;
        return n;
    }
};

// Every level has one stop per round, in the chapter of its place; chapters keep level order,
// follow the journey's first visit to each place, and the loop round holds 10..20 again.
TEST_F(JourneyMapTest, ChaptersGroupEveryLevelByItsPlace) {
    struct Save {
        int level, shown, loopRound;
    };
    const Save saves[] = {{13, 13, 2}, {12, 34, 3}, {3, 40, 2}};  // the last does not fit: the first round
    for (const auto& [level, shown, loopRound] : saves) {
        SCOPED_TRACE(shown);
        const auto chapters = MapPanel::Journey(level, shown);
        std::set<int> seen[2];
        std::set<std::string> places[2];
        int lastFirst[2] = {0, 0};
        int current = 0;
        for (const MapChapter& c : chapters) {
            const int r = c.round == 1 ? 0 : 1;
            EXPECT_EQ(c.round, r == 0 ? 1 : loopRound);
            EXPECT_TRUE(places[r].insert(c.place).second) << "one chapter per place in a round: " << c.place;
            EXPECT_GT(c.stops.front().level, lastFirst[r]) << "chapters in the order the journey reaches them";
            lastFirst[r] = c.stops.front().level;
            int previous = 0;
            for (const MapStop& s : c.stops) {
                auto data = Engine::Resources::Load<Data::LevelData>("LevelData/Level" + std::to_string(s.level));
                ASSERT_TRUE(data);
                EXPECT_EQ(data->Place(), c.place);
                EXPECT_FALSE(data->Place().empty()) << "every level names its place";
                EXPECT_GT(s.level, previous);
                previous = s.level;
                EXPECT_TRUE(seen[r].insert(s.level).second);
                // The current stop shows the save's own number (a hand-edited one may not fit).
                EXPECT_EQ(s.shown, s.state == MapLevelState::Current ? shown : MapPanel::ShownIn(s.level, s.round));
                current += s.state == MapLevelState::Current;
            }
        }
        EXPECT_EQ(seen[0].size(), 20u);
        EXPECT_EQ(seen[1].size(), 11u);
        EXPECT_EQ(*seen[1].begin(), 10);
        EXPECT_EQ(current, 1) << "one current stop";
    }
    // Round 3 of the loop: the first round and the loop's levels before 12 are done.
    for (const MapChapter& c : MapPanel::Journey(12, 34))
        for (const MapStop& s : c.stops) {
            const auto want = c.round == 1 || s.level < 12 ? MapLevelState::Done
                              : s.level == 12              ? MapLevelState::Current
                                                           : MapLevelState::Locked;
            EXPECT_EQ(s.state, want) << s.level << " in round " << c.round;
        }
    EXPECT_EQ(MapPanel::ShownIn(12, 3), 34);
    EXPECT_EQ(MapPanel::RoundOf(20), 1);
    EXPECT_EQ(MapPanel::RoundOf(21), 2);
    EXPECT_EQ(MapPanel::RoundOf(32), 3);
}

// The map shows the save: the best stars and times of finished levels, the current level
// (scrolled into view), locks ahead, the bonus level, the loop's numbers; a bad saved best is
// named in the log and shows as no stars, and nothing else changes.
TEST_F(JourneyMapTest, TheMapShowsWhatTheSaveSays) {
    SaveLevel(13, 13);
    SaveBest(1, 3, 20.5f);
    SaveBest(4, 1, 3.0f);
    SaveBest(3, 7);  // no such star count
    ASSERT_TRUE(Boot());
    MapPanel* map = OpenMap();
    ASSERT_NE(map, nullptr) << log.Dump();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"best.3\""));
    EXPECT_EQ(map->starsText->Text(), "4 / 57");
    EXPECT_TRUE(Shown(map->hint)) << "how to replay, once a level can be";

    struct Expect {
        int level, round, shown;
        MapLevelState state;
        int gold;
        const char* time;  // nullptr: none shown
        bool tappable;
    };
    const Expect stops[] = {
        {1, 1, 1, MapLevelState::Done, 3, "00:20", true},
        {2, 1, 2, MapLevelState::Done, 0, nullptr, true},  // finished before bests were kept
        {3, 1, 3, MapLevelState::Done, 0, nullptr, true},  // the bad best
        {4, 1, 4, MapLevelState::Done, 1, "00:03", true},
        {13, 1, 13, MapLevelState::Current, 0, nullptr, true},
        {14, 1, 14, MapLevelState::Locked, 0, nullptr, false},
        {20, 1, 20, MapLevelState::Locked, 0, nullptr, false},
        {12, 2, 23, MapLevelState::Locked, 0, nullptr, false},
    };
    for (const Expect& e : stops) {
        SCOPED_TRACE(e.level * 10 + e.round);
        MapLevelView* v = map->StopView(e.level, e.round);
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->Stop().state, e.state);
        EXPECT_EQ(v->number->Text(), std::to_string(e.shown));
        EXPECT_EQ(Shown(v->starsRow), e.state == MapLevelState::Done);
        EXPECT_EQ(GoldStars(*v), e.state == MapLevelState::Done ? e.gold : GoldStars(*v));
        EXPECT_EQ(Shown(v->timeRow), e.time != nullptr);
        if (e.time) {
            EXPECT_EQ(v->timeText->Text(), e.time);
        }
        EXPECT_EQ(Shown(v->lockIcon), e.state == MapLevelState::Locked && e.level != 20);  // the bonus badge instead
        EXPECT_EQ(Shown(v->playTag), e.state == MapLevelState::Current);
        EXPECT_EQ(v->button->Interactable(), e.tappable);
    }
    EXPECT_TRUE(Shown(map->StopView(20, 1)->bonusTag));
    EXPECT_TRUE(map->IsStopInView(*map->StopView(13, 1))) << "the map opens on the current level";
    EXPECT_EQ(SavedLevel(), 13);
    EXPECT_EQ(Money(), 0);

    // Tapping the current level plays it, as the main screen's start does.
    TapOn(map->StopView(13, 1));
    EXPECT_FALSE(IsOpen(map));
    EXPECT_TRUE(IsOpen(Find<GamePanel>()));
    EXPECT_FALSE(Spawner()->Replaying());
}

// A replay leaves the saved level where it is and pays the base reward of its stars less that
// of the stars already earned (a level finished before bests were kept earned one at least);
// its complete card says so, and continuing goes back to the map.
TEST_F(JourneyMapTest, AReplayPaysOnlyForTheStarsItAdds) {
    SaveLevel(6, 6);
    ASSERT_TRUE(Boot());
    auto data = Engine::Resources::Load<Data::LevelData>("LevelData/Level2");
    ASSERT_TRUE(data);
    const auto& r = data->CoinRewardsByStars();
    struct Case {
        const char* what;
        int before;  // stored best stars, 0: none stored
        int stars;
        int coins;
        int bestAfter;
        const char* note;
    };
    const Case cases[] = {
        {"fewer", 2, 1, 0, 2, "Replays pay only for new stars"},
        {"equal", 2, 2, 0, 2, "Replays pay only for new stars"},
        {"more", 1, 3, r[2] - r[0], 3, "Replay: 2 new stars paid!"},
        {"none kept", 0, 2, r[1] - r[0], 2, "Replay: 1 new star paid!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.before) SaveBest(2, c.before);
        else Engine::SaveStore::DeleteKey(Records::BestKey(2));
        MapPanel* map = OpenMap();
        ASSERT_NE(map, nullptr);
        TapStop(*map, 2, 1);
        ASSERT_TRUE(WaitForGameScene());
        ASSERT_TRUE(Spawner()->Replaying());
        EXPECT_EQ(Spawner()->LevelNumber(), 2);
        EXPECT_EQ(Spawner()->DisplayLevelNumber(), 2);
        EXPECT_TRUE(IsOpen(Find<GamePanel>())) << "the replay starts at once";

        const int money = Money();
        // Written on the writer thread, as in the game, so that the writes can be counted.
        Engine::SaveStore::SetBackgroundWrites(true);
        const auto writes = Engine::SaveStore::Mark();
        CompleteWithStars(c.stars);
        EXPECT_EQ(Engine::SaveStore::Mark() - writes, 1u) << "coins, best and totals in one write";
        EXPECT_TRUE(Engine::SaveStore::Flush());
        Engine::SaveStore::SetBackgroundWrites(false);
        EXPECT_EQ(Money() - money, c.coins);
        EXPECT_EQ(SavedLevel(), 6);
        EXPECT_EQ(SavedDisplayLevel(), 6);
        EXPECT_EQ(Records::Best(2).stars, c.bestAfter);
        auto* done = Find<LevelCompletePanel>();
        EXPECT_EQ(done->ribbonText->Text(), "LEVEL 2 COMPLETE");
        StepSeconds(3.8f);
        EXPECT_EQ(done->CoinsShown(), c.coins);
        EXPECT_TRUE(IsOpen(done->replayNote.Get()));
        EXPECT_EQ(done->replayNote->Text(), c.note);
        EXPECT_EQ(Shown(done->newBest), c.before > 0 && c.stars > c.before) << "beating a stored best is a new best";

        TapOn(done->nextLevel.Get());
        ASSERT_TRUE(WaitForGameScene());
        EXPECT_FALSE(Spawner()->Replaying());
        EXPECT_EQ(Spawner()->LevelNumber(), 6);
        auto* back = Find<MapPanel>();
        EXPECT_TRUE(IsOpen(back)) << "back on the map the replay was chosen on";
        StepSeconds(1.0f);
        ASSERT_NE(back->StopView(2, 1), nullptr);
        EXPECT_TRUE(back->IsStopInView(*back->StopView(2, 1))) << "showing the replayed level";
        EXPECT_NEAR(back->StopView(2, 1)->starsRow->transform()->LocalScale().x, 1.0f, 1e-3f) << "its stars popped in";
    }
}

// A lost replay retried is the replay again; Home from its pause card ends it.
TEST_F(JourneyMapTest, RetryKeepsTheReplayAndHomeEndsIt) {
    SaveLevel(6, 6);
    SaveBest(3, 1);
    ASSERT_TRUE(Boot());
    MapPanel* map = OpenMap();
    ASSERT_NE(map, nullptr);
    TapStop(*map, 3, 1);
    ASSERT_TRUE(WaitForGameScene());
    ASSERT_TRUE(Spawner()->Replaying());
    Manager().Open<LosePanel>();
    StepSeconds(0.5f);
    TapOn(Find<LosePanel>()->retryButton.Get());
    ASSERT_TRUE(WaitForGameScene());
    EXPECT_TRUE(Spawner()->Replaying());
    EXPECT_EQ(Spawner()->LevelNumber(), 3);

    Find<GamePanel>()->OpenSettings();
    StepSeconds(0.6f);
    TapOn(Find<PauseActions>()->homeButton.Get());
    ASSERT_TRUE(WaitForGameScene());
    EXPECT_FALSE(Spawner()->Replaying());
    EXPECT_EQ(Spawner()->LevelNumber(), 6);
    EXPECT_EQ(SavedLevel(), 6);
    EXPECT_EQ(Records::Best(3).stars, 1);
}

}  // namespace
