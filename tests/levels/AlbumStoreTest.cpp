#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/storage/SaveStore.h"
#include "levels/LevelFixture.h"
#include "levels/album/Album.h"

using namespace Slurp::Test;
using Engine::SaveStore;
using Gameplay::Album;

class AlbumStoreTest : public LevelTest {
protected:
    void SetUp() override {
        MakeHud();
        Album::TakeAdded();
    }
    void TearDown() override {
        SaveStore::SetBackgroundWrites(false);
        Album::SetLevel(0);
        LevelTest::TearDown();
    }
};

// Bites are remembered, not written: the completion writes them in its one write, each kind once,
// only kinds of the level's page, and the first find is not found again by the next level.
TEST_F(AlbumStoreTest, BitesAreKeptInMemoryAndWrittenWithTheCompletion) {
    auto* spawner = MakeSpawner(1, true);
    Album::SetLevel(1);  // as the spawner does for a level of the journey: the sushi counter
    timer->Setup(90, false);
    timer->Run();
    Step(10);
    SaveStore::SetBackgroundWrites(true);  // as in the game, so that the writes can be counted
    const auto before = SaveStore::Mark();
    for (const char* item : {"Maki", "Maki", "Nigiri", "Maki", "Slipper", "Nigiri"}) Album::Eaten(item);
    EXPECT_EQ(SaveStore::Mark(), before) << "no write for a bite";
    EXPECT_EQ(Album::PendingCount(), 2);
    spawner->LevelCompleted();
    EXPECT_EQ(SaveStore::Mark() - before, 1u) << "coins, level, records and the album in one write";
    EXPECT_TRUE(SaveStore::Flush());
    SaveStore::ForgetCache();  // what the disk holds
    const std::vector<std::string> found{"counter/Maki", "counter/Nigiri"};
    EXPECT_EQ(Album::Load().found, found);
    EXPECT_EQ(Album::Load().fresh, found);
    EXPECT_EQ(Album::TakeAdded(), 2);

    // The next attempt in the same place: what was found is no news, a new kind is.
    Album::SetLevel(2);
    const auto again = SaveStore::Mark();
    Album::Eaten("Maki");
    EXPECT_EQ(Album::SavePending(), 0);
    EXPECT_EQ(SaveStore::Mark(), again) << "nothing new, nothing written";
    Album::Eaten("Shrimp");
    EXPECT_EQ(Album::SavePending(), 1);
    EXPECT_EQ(Album::Load().found.back(), "counter/Shrimp");
    // A level of no page (one built by hand) fills nothing.
    Album::SetLevel(0);
    Album::Eaten("Tamago");
    EXPECT_EQ(Album::PendingCount(), 0);
}
