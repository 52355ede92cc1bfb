#pragma once
// The player's records: per level the best result (stars, then time left), and the totals the
// records page shows (objects eaten, levels completed, the largest the slime has grown).
//
// Stored in the save store under "best.<level>" ({"stars", "timeLeft"}) and "records"
// ({"objectsEaten", "levelsCompleted", "largestSlime"}). The level completion writes them in
// its own batch, with the coins and the level, so a completion is one write.
//
// A stored value that cannot be a record (stars outside 1..3, a negative or endless time, a
// negative total) is logged with its key and read as nothing stored for that field; the file is
// copied aside before a new record replaces it.
#include <string>

#include "engine/core/Fields.h"

namespace CoreTemplate::Scripts::Core::Saves {

struct LevelBest {
    int stars = 0;          // 0: never completed
    float timeLeft = 0.0f;  // seconds on the clock at the best completion
    void VisitFields(Engine::FieldVisitor& v);
    bool Completed() const { return stars > 0; }
    // Better means more stars, or as many stars with more time left.
    bool BetterThan(const LevelBest& other) const;
};

struct RecordTotals {
    int objectsEaten = 0;
    int levelsCompleted = 0;
    int largestSlime = 0;  // the slime's size level
    void VisitFields(Engine::FieldVisitor& v);
};

// What one completion changed.
struct CompletionRecord {
    LevelBest before;     // the best stored before this completion
    LevelBest now;        // this completion
    bool newBest = false; // it beat a stored best (a first clear has nothing to beat)
    bool firstClear = false;
};

class Records {
public:
    static std::string BestKey(int level);  // "best.<level>"
    static constexpr const char* TotalsKey = "records";

    static LevelBest Best(int level);
    static RecordTotals Totals();

    // A level completed with `stars` (0 on the bonus level: no stars nor time kept) and
    // `timeLeft` seconds; the slime ended at size level `slimeSize`. Adds the objects eaten
    // since the last count to the totals. Saves into the caller's batch when one is open.
    static CompletionRecord Complete(int level, int stars, float timeLeft, int slimeSize);
    // A level lost: the objects eaten still count (one write).
    static void Lost(int slimeSize);

    // Objects eaten since the last count (in memory until the level ends).
    static void CountEaten(int n = 1);
    static int PendingEaten();
    static void ResetPending();

private:
    static void AddTotals(RecordTotals& totals, int slimeSize, bool completed);
};

}  // namespace CoreTemplate::Scripts::Core::Saves
