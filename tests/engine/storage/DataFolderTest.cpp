/*
 * Checks which folder the engine takes for its saves and when it refuses one. Each test starts a
 * Runtime with a data path, then reads the outcome from DataFolder: a usable path is created and
 * published, an empty path selects the user's data directory, and an unusable or occupied one
 * leaves the path empty with a problem set. UserDataHome redirects the user's directory, so it
 * must be constructed before the Runtime and outlive it.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

#include "StoreFixture.h"
#include "engine/core/Time.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SaveStore.h"

namespace Slurp::Test {
namespace {

using namespace Engine;
namespace fs = std::filesystem;

// Points XDG_DATA_HOME at a temporary folder for one test.
class UserDataHome {
public:
    UserDataHome() : _folder(MakeTempFolder("xdg")) {
        // The old value is copied into a string because setenv may invalidate the pointer getenv
        // returned. The flag tells a variable that was unset from one that was set but empty.
        if (const char* old = std::getenv("XDG_DATA_HOME")) _old = old, _had = true;
        setenv("XDG_DATA_HOME", _folder.c_str(), 1);
    }
    ~UserDataHome() {
        if (_had) setenv("XDG_DATA_HOME", _old.c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        // The error_code overload reports failure without throwing, which matters inside a
        // destructor.
        std::error_code ec;
        fs::remove_all(_folder, ec);
    }
    // Resolves symbolic links in the temporary path, so the result can be compared with the path
    // the engine publishes. The folder must still exist, or canonical throws.
    std::string Slurp() const { return fs::canonical(_folder).string() + "/Slurp"; }

private:
    std::string _folder, _old;
    bool _had = false;
};

// Ties a Runtime to a scope: leaving the block ends the engine, so later lines can delete its
// folder or start another one.
struct EngineRun {
    explicit EngineRun(std::string dataPath) {
        RuntimeSettings s;
        s.dataPath = std::move(dataPath);
        runtime = std::make_unique<Runtime>(s);
    }
    std::unique_ptr<Runtime> runtime;
};

TEST(DataFolderTest, TheConfiguredFolderIsCreatedAndPublished) {
    Log::SetConsoleEnabled(false);
    std::string base = MakeTempFolder("df");
    {
        EngineRun run(base + "/nested/data");
        EXPECT_EQ(DataFolder::Path(), fs::canonical(base).string() + "/nested/data");
        EXPECT_TRUE(fs::is_directory(base + "/nested/data"));
        EXPECT_EQ(std::string(Application::PersistentDataPath()), DataFolder::Path());
        EXPECT_EQ(SaveStore::FilePath(), DataFolder::Path() + "/save.json");
    }
    fs::remove_all(base);
    Log::SetConsoleEnabled(true);
}

TEST(DataFolderTest, WithoutOneTheUsersDataDirectoryIsUsed) {
    Log::SetConsoleEnabled(false);
    UserDataHome home;
    EngineRun run("");
    EXPECT_EQ(DataFolder::Path(), home.Slurp());
    Log::SetConsoleEnabled(true);
}

// A folder asked for that cannot be used is refused: no folder, nothing saved, and never the
// player's own folder in its place.
TEST(DataFolderTest, AnUnusableConfiguredFolderIsRefusedWithoutFallingBack) {
    Log::SetConsoleEnabled(false);
    UserDataHome home;
    std::string base = MakeTempFolder("bad");
    { std::ofstream(base + "/file") << "x"; }
    fs::create_directories(base + "/readonly");
    // Read and execute let the folder be listed and entered, but no file can be created in it.
    fs::permissions(base + "/readonly", fs::perms::owner_read | fs::perms::owner_exec);
    struct Row {
        const char* name;
        std::string folder;
        const char* says;
    };
    // Each row pairs a path with the words its error must contain. The last one already exists and
    // fails on writing, while the others are turned down for their location or because they cannot
    // be created.
    const std::vector<Row> rows = {
        {"inside the source tree", std::string(SLURP_SOURCE_DIR) + "/build/not-a-data-folder-" + std::to_string(getpid()),
         "is inside the source tree"},
        {"a file", base + "/file", "cannot be created"},
        {"under a file", base + "/file/data", "cannot be created"},
        {"/dev/null", "/dev/null", "cannot be created"},
        {"too long", base + "/" + std::string(5000, 'a'), "cannot be created"},
        {"read-only", base + "/readonly", "cannot be written to"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (std::string(row.name) == "read-only" && geteuid() == 0) continue;  // root writes anyway
        // A fresh capture for each row, so an earlier row's message cannot satisfy this row's
        // check.
        LogCapture log;
        {
            EngineRun run(row.folder);
            EXPECT_EQ(DataFolder::Path(), "");
            EXPECT_EQ(DataFolder::CurrentProblem(), DataFolder::Problem::Unusable);
            EXPECT_TRUE(log.Contains(LogLevel::Error, row.says)) << log.Dump();
            EXPECT_FALSE(SaveStore::Save("level", 2));
        }
        EXPECT_FALSE(fs::exists(home.Slurp())) << "the player's own folder is never used instead";
    }
    std::error_code ec;
    // Clears the path inside the source tree in case a failing run created it; a missing folder is
    // no error here.
    fs::remove_all(rows[0].folder, ec);
    // Write permission comes back before the removal, since entries in a read-only folder could
    // not be deleted.
    fs::permissions(base + "/readonly", fs::perms::owner_all, ec);
    fs::remove_all(base, ec);
    Log::SetConsoleEnabled(true);
}

// Two copies of the game on one folder would interleave their saves and lose progress: the
// second is refused while the first runs, and the folder is free again once it ends.
TEST(DataFolderTest, ASecondProcessOnTheSameFolderIsRefused) {
    Log::SetConsoleEnabled(false);
    std::string base = MakeTempFolder("lock");
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    // Forks before the parent starts its engine, so the child inherits no running Runtime and no
    // hold on the folder.
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The second copy: starts once the first holds the folder.
        char c;
        // With its own write end closed, the child sees end of file if the parent goes away, and
        // exits with 2 instead of waiting forever.
        close(ready[1]);
        if (read(ready[0], &c, 1) != 1) _exit(2);
        RuntimeSettings s;
        s.dataPath = base;
        Runtime second(s);
        // Exit code 0 means refused as in use, 1 any other outcome. _exit skips destructors and
        // the test framework's shutdown, which belong to the parent.
        _exit(DataFolder::Path().empty() && DataFolder::CurrentProblem() == DataFolder::Problem::InUse ? 0 : 1);
    }
    close(ready[0]);
    {
        EngineRun first(base);
        ASSERT_EQ(DataFolder::Path(), fs::canonical(base).string());
        // One byte is enough to release the child, and it is sent only once the folder is known to
        // be held.
        ASSERT_EQ(write(ready[1], "go", 1), 1);
        int status = 0;
        // Waiting inside this block keeps the first engine alive for the child's whole attempt.
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "the second copy was not refused (status " << status << ")";
    }
    close(ready[1]);
    {
        EngineRun again(base);
        EXPECT_EQ(DataFolder::Path(), fs::canonical(base).string()) << "released when the engine ended";
    }
    fs::remove_all(base);
    Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace Slurp::Test
