// The level and the shown level are recovered as a whole: a value of another type in one of
// them is worked out from the other (or both start at 1), logged, and both are saved again, so
// the level played and the number shown never disagree for good.
#include "../screens/GameSceneFixture.h"

using Slurp::Test::GameSceneTest;

namespace {

using SavedLevelRecoveryTest = GameSceneTest;

TEST_F(SavedLevelRecoveryTest, AnUnreadableLevelNumberIsWorkedOutFromTheOther) {
    struct Case {
        const char* name;
        bool levelAsText, shownAsText;
        int level, shown;  // stored as ints when not as text
        int wantLevel, wantShown;
    };
    const Case cases[] = {
        {"level \"7\", shown 5", true, false, 7, 5, 5, 5},
        {"level \"7\", shown 25", true, false, 7, 25, 14, 25},
        {"level 5, shown \"x\"", false, true, 5, 0, 5, 5},
        {"both text", true, true, 0, 0, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.levelAsText) Engine::SaveStore::Save("level", std::string("7"));
        else Engine::SaveStore::Save("level", c.level);
        if (c.shownAsText) Engine::SaveStore::Save("displayLevel", std::string("x"));
        else Engine::SaveStore::Save("displayLevel", c.shown);
        log.Clear();
        ASSERT_TRUE(Boot()) << log.Dump();
        EXPECT_EQ(Spawner()->LevelNumber(), c.wantLevel);
        EXPECT_EQ(Spawner()->DisplayLevelNumber(), c.wantShown);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "cannot be used")) << log.Dump();
        EXPECT_EQ(SavedLevel(), c.wantLevel) << "saved again as a number";
        EXPECT_EQ(SavedDisplayLevel(), c.wantShown);
        Slurp::Test::ClearCoreStatics();
        RestartEngine();
    }
}

}  // namespace
