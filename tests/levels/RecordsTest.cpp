#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "core/saves/Records.h"
#include "engine/storage/SaveStore.h"
#include "levels/LevelFixture.h"

using namespace Slurp::Test;
using Engine::SaveStore;
using Scripts::Core::Saves::LevelBest;
using Scripts::Core::Saves::Records;

namespace {
// A stored best as a foreign or damaged save could hold it.
struct RawBest {
    int stars = 0;
    float timeLeft = 0.0f;
    void VisitFields(Engine::FieldVisitor& v) {
        Engine::Field(v, "stars", stars);
        Engine::Field(v, "timeLeft", timeLeft);
    }
};
}  // namespace

class RecordsTest : public LevelTest {
protected:
    void SetUp() override { MakeHud(); }

    // Completes level 1 with `left` of 90 seconds on the clock; returns the writes it made.
    int CompleteWith(float left, int eaten = 0) {
        auto* spawner = MakeSpawner(1, true);
        timer->Setup(90, false);
        timer->Run();
        while (timer->TimeRemaining() - left > 0.25f) Step(1, 0.25f);
        Step(1, timer->TimeRemaining() - left);
        timer->StopTimer();
        Records::CountEaten(eaten);
        // Written on the writer thread, as in the game, so that the writes can be counted.
        SaveStore::SetBackgroundWrites(true);
        const auto before = SaveStore::Mark();
        spawner->LevelCompleted();
        last = spawner->LastRecord();
        const int writes = static_cast<int>(SaveStore::Mark() - before);
        EXPECT_TRUE(SaveStore::Flush());
        SaveStore::SetBackgroundWrites(false);
        Engine::Object::DestroyImmediate(spawner->gameObject());
        return writes;
    }

    Scripts::Core::Saves::CompletionRecord last;
};

// Each completion is one write (coins, level, best and totals together); the best keeps the
// most stars, then the most time left, and "new best" is only for beating a stored one.
TEST_F(RecordsTest, BestResultIsKeptAndWrittenWithTheCompletion) {
    struct Run {
        float left;
        int stars;
        bool firstClear, newBest;
        int bestStars;
    };
    const Run runs[] = {
        {40.0f, 2, true, false, 2},   // first clear: stored, nothing to beat
        {35.0f, 2, false, false, 2},  // slower, same stars: kept
        {45.0f, 2, false, true, 2},   // faster, same stars: new best
        {10.0f, 1, false, false, 2},  // fewer stars, however fast: kept
        {70.0f, 3, false, true, 3},   // more stars
        {70.0f, 3, false, false, 3},  // a tie is no new best
    };
    float bestTime = 0.0f;
    for (const Run& r : runs) {
        SCOPED_TRACE(r.left);
        EXPECT_EQ(CompleteWith(r.left, 4), 1);
        EXPECT_EQ(last.now.stars, r.stars);
        EXPECT_EQ(last.firstClear, r.firstClear);
        EXPECT_EQ(last.newBest, r.newBest);
        if (r.firstClear || r.newBest) bestTime = r.left;
        const LevelBest best = Records::Best(1);
        EXPECT_EQ(best.stars, r.bestStars);
        EXPECT_NEAR(best.timeLeft, bestTime, 0.01f);
    }
    // The totals, read back after the memory copy is gone (a restart).
    SaveStore::ForgetCache();
    const auto totals = Records::Totals();
    EXPECT_EQ(totals.levelsCompleted, 6);
    EXPECT_EQ(totals.objectsEaten, 24);
    EXPECT_EQ(Records::Best(1).stars, 3);
    EXPECT_EQ(Records::Best(2).stars, 0);
}

TEST_F(RecordsTest, TotalsCountEatenOnLossesAndKeepTheLargestSlime) {
    Records::CountEaten(3);
    Records::Complete(5, 2, 20.0f, 6);
    Records::CountEaten(2);
    Records::Lost(4);  // eaten counts; a smaller slime is no record
    Records::Complete(20, 0, 15.0f, 9);  // the bonus level: no stars, no best kept
    const auto totals = Records::Totals();
    EXPECT_EQ(totals.objectsEaten, 5);
    EXPECT_EQ(totals.levelsCompleted, 2);
    EXPECT_EQ(totals.largestSlime, 9);
    EXPECT_FALSE(SaveStore::Exists(Records::BestKey(20)));
    EXPECT_EQ(Records::PendingEaten(), 0);
    // A loss with nothing new writes nothing.
    const auto mark = SaveStore::Mark();
    Records::Lost(2);
    EXPECT_EQ(SaveStore::Mark(), mark);
}

// A stored record that cannot be one is logged with its key and read as none; the next
// completion stores a sound one, and the player's coins and level are untouched.
TEST_F(RecordsTest, BadSavedRecordsAreNamedAndReplaced) {
    struct Case {
        const char* what;
        std::function<void()> store;
        const char* logged;
    };
    const Case cases[] = {
        {"stars", [] { SaveStore::Save("best.1", RawBest{7, 20.0f}); }, "\"best.1\": stars 7"},
        {"time", [] { SaveStore::Save("best.1", RawBest{2, -3.0f}); }, "\"best.1\": timeLeft"},
        {"endless", [] { SaveStore::Save("best.1", RawBest{2, 1e9f}); }, "\"best.1\": timeLeft"},
        {"type", [] { SaveStore::Save("best.1", std::string("fast")); }, "best.1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SaveStore::DeleteKey("best.1");
        SaveStore::Save("level", 1);
        c.store();
        log.Clear();
        const LevelBest read = Records::Best(1);
        EXPECT_TRUE(log.Contains(c.logged)) << log.Dump();
        EXPECT_TRUE(std::isfinite(read.timeLeft));
        EXPECT_GE(read.timeLeft, 0.0f);
        EXPECT_LE(read.stars, 3);
        CompleteWith(65.0f);
        EXPECT_EQ(Records::Best(1).stars, 3);
        EXPECT_NEAR(Records::Best(1).timeLeft, 65.0f, 0.01f);
        EXPECT_EQ(SaveStore::Load("level", 0), 2);  // the completion went on as ever
    }
    SaveStore::Save("records", RawBest{});  // a record of another shape: its fields are absent
    struct Negative {
        int objectsEaten = -4;
        void VisitFields(Engine::FieldVisitor& v) { Engine::Field(v, "objectsEaten", objectsEaten); }
    };
    SaveStore::Save("records", Negative{});
    log.Clear();
    EXPECT_EQ(Records::Totals().objectsEaten, 0);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "records.objectsEaten")) << log.Dump();
}
