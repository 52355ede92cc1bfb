/*
 * Keeps each level's best result and the running totals in the save store, and checks what it
 * reads back, so an out-of-range value becomes zero or an empty record. Objects eaten during play
 * gather in a counter in memory. The end of a level, won or lost, moves that count into the
 * totals, and a win also compares its result with the stored best.
 */
#include "core/saves/Records.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/storage/SaveStore.h"

namespace CoreTemplate::Scripts::Core::Saves {

namespace {
int g_pendingEaten = 0;
constexpr float MaxTimeLeft = 24.0f * 3600.0f;  // no level runs a day

void Refuse(const std::string& key, const std::string& what) {
    Engine::Log::Warning("Saved \"" + key + "\": " + what + " is not a record; it is read as none.");
    Engine::SaveStore::KeepCopyAside("\"" + key + "\" " + what);
}

// Adds in 64 bits, so the sum cannot overflow before it is capped: 2147483647 + 1 stays
// 2147483647.
int AddClamped(int a, int b) {
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int>(std::min<int64_t>(sum, std::numeric_limits<int>::max()));
}
}  // namespace

void LevelBest::VisitFields(Engine::FieldVisitor& v) {
    Engine::Field(v, "stars", stars);
    Engine::Field(v, "timeLeft", timeLeft);
}

// Stars decide first: 3 stars with 5 s left beat 2 stars with 60 s. An exact tie is not better, so
// the stored best stays.
bool LevelBest::BetterThan(const LevelBest& other) const {
    if (stars != other.stars) return stars > other.stars;
    return timeLeft > other.timeLeft;
}

void RecordTotals::VisitFields(Engine::FieldVisitor& v) {
    Engine::Field(v, "objectsEaten", objectsEaten);
    Engine::Field(v, "levelsCompleted", levelsCompleted);
    Engine::Field(v, "largestSlime", largestSlime);
}

std::string Records::BestKey(int level) { return "best." + std::to_string(level); }

LevelBest Records::Best(int level) {
    const std::string key = BestKey(level);
    LevelBest best;
    Engine::SaveResult r = Engine::SaveStore::LoadInto(key, best);
    if (r.status == Engine::SaveStatus::Failed && !r.reported)
        Engine::Log::Warning("Saved \"" + key + "\" cannot be read (" + r.message + "); the level has no best yet.");
    // A partial read goes on to the checks below; any other failed read gives the empty record.
    if (!r.Ok() && !r.partial) return {};
    // Bad stars drop the whole record, while a bad time below costs only the time.
    if (best.stars < 0 || best.stars > 3) {
        Refuse(key, "stars " + std::to_string(best.stars));
        return {};
    }
    // NaN compares false with both bounds, so it needs the separate finite test.
    if (!std::isfinite(best.timeLeft) || best.timeLeft < 0.0f || best.timeLeft > MaxTimeLeft) {
        Refuse(key, "timeLeft " + std::to_string(best.timeLeft));
        best.timeLeft = 0.0f;
    }
    if (best.stars == 0) best.timeLeft = 0.0f;
    return best;
}

RecordTotals Records::Totals() {
    RecordTotals totals;
    Engine::SaveResult r = Engine::SaveStore::LoadInto(TotalsKey, totals);
    if (r.status == Engine::SaveStatus::Failed && !r.reported)
        Engine::Log::Warning(std::string("Saved \"") + TotalsKey + "\" cannot be read (" + r.message + ").");
    if (!r.Ok() && !r.partial) return {};
    auto check = [](int& value, const char* field) {
        if (value >= 0) return;
        Refuse(std::string(TotalsKey) + "." + field, std::to_string(value));
        value = 0;
    };
    check(totals.objectsEaten, "objectsEaten");
    check(totals.levelsCompleted, "levelsCompleted");
    check(totals.largestSlime, "largestSlime");
    return totals;
}

// Moves the pending count into the totals and clears it, so each object counts once: 100 stored
// and 7 pending give 107 and 0. The caller must save the totals afterwards.
void Records::AddTotals(RecordTotals& totals, int slimeSize, bool completed) {
    totals.objectsEaten = AddClamped(totals.objectsEaten, g_pendingEaten);
    g_pendingEaten = 0;
    if (completed) totals.levelsCompleted = AddClamped(totals.levelsCompleted, 1);
    if (slimeSize > totals.largestSlime) totals.largestSlime = slimeSize;
}

CompletionRecord Records::Complete(int level, int stars, float timeLeft, int slimeSize) {
    Engine::SaveBatch batch;  // joins the caller's batch when one is open
    CompletionRecord out;
    // Read before the save below, which may replace this record.
    out.before = Best(level);
    if (stars > 0) {
        out.now.stars = std::min(stars, 3);
        // Clamped to the range Best() accepts, so a record written here is not refused when read
        // back.
        out.now.timeLeft = std::isfinite(timeLeft) ? std::clamp(timeLeft, 0.0f, MaxTimeLeft) : 0.0f;
        out.firstClear = !out.before.Completed();
        out.newBest = !out.firstClear && out.now.BetterThan(out.before);
        if (out.firstClear || out.newBest) Engine::SaveStore::Save(BestKey(level), out.now);
    }
    RecordTotals totals = Totals();
    AddTotals(totals, slimeSize, true);
    Engine::SaveStore::Save(TotalsKey, totals);
    return out;
}

void Records::Lost(int slimeSize) {
    RecordTotals totals = Totals();
    const RecordTotals before = totals;
    AddTotals(totals, slimeSize, false);
    // levelsCompleted cannot change on a loss, so these two fields decide whether a write is
    // needed.
    if (totals.objectsEaten != before.objectsEaten || totals.largestSlime != before.largestSlime)
        Engine::SaveStore::Save(TotalsKey, totals);
}

void Records::CountEaten(int n) { g_pendingEaten = AddClamped(g_pendingEaten, n); }
int Records::PendingEaten() { return g_pendingEaten; }
void Records::ResetPending() { g_pendingEaten = 0; }

}  // namespace CoreTemplate::Scripts::Core::Saves
