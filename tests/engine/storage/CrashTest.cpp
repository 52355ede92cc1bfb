// A process killed while saving never leaves a broken save: the file always parses and holds
// a complete value that was written before or during the kill.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <random>

#include "StoreFixture.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/SaveStore.h"

namespace Slurp::Test {
namespace {

using namespace Engine;
namespace fs = std::filesystem;

// Its fields depend on n, so a torn or mixed record shows.
struct Progress {
    int n = 0;
    int check = 0;
    std::string pad;
    void VisitFields(FieldVisitor& v) {
        Field(v, "n", n);
        Field(v, "check", check);
        Field(v, "pad", pad);
    }
    // Derives the whole record from n: n = 1 gives check 10 and a pad of 101 letters 'b'. The pad
    // length runs from 100 to 499, so successive saves differ in size as well as content.
    static Progress Of(int n) {
        return {n, n * 7 + 3, std::string(static_cast<size_t>(100 + n % 400), static_cast<char>('a' + n % 26))};
    }
    bool Consistent() const { return check == n * 7 + 3 && pad == Of(n).pad; }
};

// Runs in the child until it is killed. Each pass saves one record on its own, then commits a and
// b together with the same number, so unequal values on disk would mean a split commit.
[[noreturn]] void SaveForever(const SaveSettings& file, int from) {
    for (int n = from;; ++n) {
        SaveStore::Save("progress", Progress::Of(n), file);
        SaveWriter writer(file);
        writer.Write("a", n);
        writer.Write("b", n);
        writer.Commit();
    }
}

using CrashTest = StoreFixture;

TEST_F(CrashTest, KilledWhileSavingTwoHundredTimesTheFileAlwaysHoldsACompleteValue) {
    SaveSettings file{DataFile("save.json")};
    std::mt19937 rng(20240611);
    std::uniform_int_distribution<int> delayUs(0, 4000);
    int last = 0, killedMidWrite = 0;
    for (int round = 0; round < 200; ++round) {
        pid_t child = fork();
        ASSERT_GE(child, 0);
        // Starting above the last value read keeps n rising across rounds, which the check for
        // older values relies on.
        if (child == 0) SaveForever(file, last + 1);
        usleep(static_cast<useconds_t>(delayUs(rng)));
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        // Fails if the child ended by itself instead of by a signal.
        ASSERT_TRUE(WIFSIGNALED(status));

        for (auto& e : fs::directory_iterator(data))
            killedMidWrite += e.path().filename().string().find(".tmp-") != std::string::npos;
        Progress p;
        SaveResult r = SaveStore::LoadInto("progress", p, file);
        // A missing file is accepted only until some round has read a value; after that it counts
        // as a lost save.
        if (r.status == SaveStatus::FileNotFound && last == 0) continue;  // killed before its first save
        ASSERT_TRUE(r.Ok()) << "round " << round << ": " << r.message;
        ASSERT_TRUE(p.Consistent()) << "round " << round << ": n " << p.n;
        // Equality is allowed because a child killed before its first save leaves the previous
        // round's value in place.
        ASSERT_GE(p.n, last) << "an earlier value came back";
        int a = -1, b = -1;
        // The a key may be absent when the kill fell between the first save and the first commit.
        // Once it exists, b must exist and match.
        if (SaveStore::LoadInto("a", a, file).Ok()) {
            ASSERT_TRUE(SaveStore::LoadInto("b", b, file).Ok());
            ASSERT_EQ(a, b) << "a commit reached the file only in part";
        }
        last = p.n;
        // Runs after the count above, so each leftover is counted in one round only.
        AtomicFile::RemoveStaleTemporaries(file.path);
    }
    EXPECT_GT(last, 0) << "the child never managed a save";
    EXPECT_EQ(log.Count(LogLevel::Warning), 0u) << log.Dump();
    for (auto& e : fs::directory_iterator(data)) EXPECT_EQ(e.path().filename(), "save.json") << "stale temporaries removed";
    RecordProperty("saves", last);
    RecordProperty("killedMidWrite", killedMidWrite);
}

}  // namespace
}  // namespace Slurp::Test
