#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/Time.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/SaveStore.h"
#include "StoreFixture.h"

namespace Slurp::Test {
namespace {

using namespace Engine;
namespace fs = std::filesystem;

// Points XDG_DATA_HOME at a temporary folder for one test.
class UserDataHome {
public:
    UserDataHome() : _folder(MakeTempFolder("xdg")) {
        if (const char* old = std::getenv("XDG_DATA_HOME")) _old = old, _had = true;
        setenv("XDG_DATA_HOME", _folder.c_str(), 1);
    }
    ~UserDataHome() {
        if (_had) setenv("XDG_DATA_HOME", _old.c_str(), 1);
        else unsetenv("XDG_DATA_HOME");
        std::error_code ec;
        fs::remove_all(_folder, ec);
    }
    std::string Slurp() const { return fs::canonical(_folder).string() + "/Slurp"; }
private:
    std::string _folder, _old;
    bool _had = false;
};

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

TEST(DataFolderTest, AFolderInsideTheSourceTreeIsRefused) {
    Log::SetConsoleEnabled(false);
    LogCapture log;
    UserDataHome home;
    std::string inside = std::string(SLURP_SOURCE_DIR) + "/build/not-a-data-folder-" + std::to_string(getpid());
    {
        EngineRun run(inside);
        EXPECT_EQ(DataFolder::Path(), home.Slurp());
        EXPECT_TRUE(log.Contains(LogLevel::Error, "is inside the source tree")) << log.Dump();
        SaveStore::Save("level", 2);
        EXPECT_TRUE(fs::exists(home.Slurp() + "/save.json"));
    }
    std::error_code ec;
    fs::remove_all(inside, ec);
    Log::SetConsoleEnabled(true);
}

}  // namespace
}  // namespace Slurp::Test
