// What the player is told has been saved: the end screen's coin count, the bot's result line
// and a purchase's confirmation wait until the save store's writer has put the change on the
// disk. Here the writer thread is held at its first write, as a slow disk would hold it.
#include <atomic>
#include <chrono>
#include <thread>

#include "../screens/GameSceneFixture.h"
#include "app/bot/AutoplayBot.h"
#include "core/saves/CurrencySaveManager.h"
#include "engine/core/Time.h"
#include "engine/storage/AtomicFile.h"
#include "hud/offers/BuyBonusPanel.h"
#include "screens/LevelCompletePanel.h"

using Slurp::App::AutoplayBot;
using Slurp::Test::GameSceneTest;

namespace {

std::atomic<bool> g_hold{false};
std::atomic<int> g_held{0};
// Holds the writer thread before it replaces the save file, for at most ten seconds.
void HoldWrites(const std::string& path, Engine::AtomicFile::Step step) {
    if (step != Engine::AtomicFile::Step::TemporaryWritten || !path.ends_with("/save.json")) return;
    ++g_held;
    for (int i = 0; i < 10000 && g_hold.load(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

class RewardOnDiskTest : public GameSceneTest {
protected:
    void TearDown() override {
        g_hold = false;
        Engine::AtomicFile::SetStepHook(nullptr);
        Engine::SaveStore::SetBackgroundWrites(false);
        GameSceneTest::TearDown();
    }
    void HoldTheDisk() {
        Engine::SaveStore::SetBackgroundWrites(true);
        g_held = 0;
        g_hold = true;
        Engine::AtomicFile::SetStepHook(&HoldWrites);
    }
    static int StoredMoney() {
        Engine::SaveStore::ForgetCache();  // read what the disk holds
        Scripts::Core::Saves::CurrencySaveData wallet;
        Engine::SaveStore::LoadInto(Scripts::Core::Saves::CurrencySaveManager::SaveKey, wallet);
        return wallet.Money();
    }
};

TEST_F(RewardOnDiskTest, TheCoinsOfACompletionShowOnlyOnceTheyAreOnTheDisk) {
    ASSERT_TRUE(Boot()) << log.Dump();
    HoldTheDisk();
    AutoplayBot bot(1);
    auto* done = Find<Panels::LevelCompletePanel>();
    ASSERT_TRUE(done);
    for (int i = 0; i < 400 * 60 && !(done->gameObject()->activeInHierarchy() && g_held > 0); ++i) {
        bot.Tick();
        Step(1);
    }
    ASSERT_TRUE(done->gameObject()->activeInHierarchy()) << log.Dump();
    ASSERT_TRUE(Spawner()->LevelFinished()) << "frame " << Engine::Time::FrameCount() << " " << log.Dump();
    // Long past the reveal: stars and card show, the coins and the result line wait.
    for (int i = 0; i < 240; ++i) {
        bot.Tick();
        Step(1);
    }
    EXPECT_FALSE(done->CoinsRevealed());
    EXPECT_GT(done->popup->Alpha(), 0.99f) << "the card itself is revealed";
    EXPECT_FALSE(done->nextLevel->IsInteractable()) << "continue before the coins showed";
    EXPECT_FALSE(Engine::SaveStore::OnDisk(Engine::SaveStore::Mark()));
    EXPECT_TRUE(bot.Results().empty()) << "the result line told of coins not yet saved";
    g_hold = false;
    EXPECT_TRUE(Engine::SaveStore::Flush());
    EXPECT_TRUE(Engine::SaveStore::OnDisk(Engine::SaveStore::Mark()));
    for (int i = 0; i < 3; ++i) {
        bot.Tick();
        Step(1);
    }
    EXPECT_TRUE(done->CoinsRevealed());
    ASSERT_EQ(bot.Results().size(), 1u);
    EXPECT_TRUE(bot.Results()[0].completed);
    EXPECT_GT(bot.Results()[0].coins, 0);
    EXPECT_EQ(StoredMoney(), bot.Results()[0].coins);
}

TEST_F(RewardOnDiskTest, ABoosterPurchaseIsConfirmedOnceItIsOnTheDisk) {
    SaveLevel(6, 6);
    Scripts::Core::Saves::CurrencySaveData wallet;
    wallet.AdjustMoney(250, true);
    Engine::SaveStore::Save(Scripts::Core::Saves::CurrencySaveManager::SaveKey, wallet);
    ASSERT_TRUE(Boot()) << log.Dump();
    auto* buy = Find<UI::BuyBonusPanel>();
    ASSERT_TRUE(buy && buy->Open(Data::BoosterType::Enlarge)) << log.Dump();
    StepSeconds(0.5f);
    HoldTheDisk();
    buy->Buy();
    Step(30);
    EXPECT_TRUE(IsOpen(buy)) << "confirmed before the purchase was saved";
    EXPECT_TRUE(buy->Pausing());
    buy->Buy();  // a second tap while it waits buys nothing more
    g_hold = false;
    Engine::SaveStore::Flush();
    Step(2);
    EXPECT_FALSE(IsOpen(buy));
    EXPECT_EQ(StoredMoney(), 250 - buy->Booster()->Price());
    EXPECT_EQ(Engine::SaveStore::Load("Enlarge", 0), buy->Booster()->Count());
}

}  // namespace
