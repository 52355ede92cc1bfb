// The album as a player meets it: the bot's playthrough fills entries, which the next run of the
// app still has; what is new flashes once; a full page pays its coins once, also after a
// restart; and a damaged saved album is named in the log while everything else is kept.
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <nlohmann/json.hpp>

#include "../screens/GameSceneFixture.h"
#include "app/Session.h"
#include "app/bot/AutoplayBot.h"
#include "core/saves/CurrencySaveManager.h"
#include "engine/core/Screen.h"
#include "levels/album/Album.h"
#include "levels/data/AlbumData.h"
#include "screens/AlbumPanel.h"

using Gameplay::Album;
using Gameplay::AlbumRecord;
using Slurp::App::AutoplayBot;
using Slurp::Test::GameSceneTest;

namespace {

class AlbumTest : public GameSceneTest {
protected:
    void SetUp() override {
        GameSceneTest::SetUp();
        Album::SetLevel(0);
        Album::TakeAdded();
    }
    static int Money() {
        return Scripts::Core::ServiceLocator::GetService<Scripts::Core::Saves::CurrencySaveManager>().CurrencySaveData().Money();
    }
    static int StoredMoney() {
        Scripts::Core::Saves::CurrencySaveData wallet;
        Engine::SaveStore::LoadInto(Scripts::Core::Saves::CurrencySaveManager::SaveKey, wallet);
        return wallet.Money();
    }
    void Restart() {
        Slurp::Test::ClearCoreStatics();
        RestartEngine();
        ASSERT_TRUE(Boot()) << log.Dump();
        ClaimGrantIfShown();
    }
    Panels::AlbumPanel* OpenAlbum() {
        TapOn(Main()->albumButton.Get());
        StepSeconds(1.5f);  // the pop-in and the flashes
        auto* album = Find<Panels::AlbumPanel>();
        EXPECT_TRUE(IsOpen(album)) << log.Dump();
        return album;
    }
    void CloseAlbum(Panels::AlbumPanel* album) {
        TapOn(album->closeButton.Get());
        StepSeconds(0.8f);
        EXPECT_FALSE(IsOpen(album));
    }
    static const Data::AlbumPage& Page(const std::string& place) {
        static std::shared_ptr<const Data::AlbumData> data;
        data = Data::AlbumData::Load();
        const Data::AlbumPage* page = data ? data->PageOfPlace(place) : nullptr;
        if (!page) throw std::runtime_error("no album page " + place);
        return *page;
    }
    static bool Shows(Engine::GameObject* cell, const char* part) {
        Engine::Transform* t = cell->transform()->Find(part);
        return t && t->gameObject()->activeSelf();
    }
    // Replaces the stored "album" by `value` behind the store's back, as a damaged file would.
    static void StoreRaw(const nlohmann::json& value) {
        Engine::SaveStore::ForgetCache();
        const std::string path = Engine::SaveStore::FilePath();
        nlohmann::json doc;
        std::ifstream(path) >> doc;
        doc["entries"]["album"] = value;
        std::ofstream(path, std::ios::trunc) << doc.dump();
        Engine::SaveStore::ForgetCache();
    }
};

TEST_F(AlbumTest, ABotPlaythroughFillsEntriesThatSurviveARestartAndFlashOnce) {
    ASSERT_TRUE(Boot()) << log.Dump();
    EXPECT_FALSE(Main()->albumNews->activeSelf()) << "nothing found yet";
    AutoplayBot bot(2);
    for (int i = 0; i < 600 * 60 && !bot.Done(); ++i) {
        bot.Tick();
        Step(1);
    }
    ASSERT_TRUE(bot.Done()) << log.Dump();
    int told = 0;
    for (const auto& r : bot.Results()) told += r.album;
    const AlbumRecord found = Album::Load();
    ASSERT_GT(told, 0) << "levels 1 and 2 feed the slime several kinds";
    EXPECT_EQ(static_cast<int>(found.found.size()), told) << "the result lines tell of every entry written";
    for (const std::string& entry : found.found) EXPECT_EQ(entry.rfind("counter/", 0), 0u) << entry << ": levels 1 and 2 are the counter";
    EXPECT_EQ(found.fresh, found.found) << "all new until the album is opened";

    Restart();
    EXPECT_EQ(Album::Load().found, found.found);
    EXPECT_TRUE(Main()->albumNews->activeSelf()) << "the album button tells of the news";
    auto* album = OpenAlbum();
    ASSERT_TRUE(album);
    EXPECT_EQ(album->Page(), 0) << "the page with the news";
    EXPECT_EQ(album->Flashed(), told);
    const Data::AlbumPage& counter = Page("counter");
    for (size_t i = 0; i < counter.items.size(); ++i) {
        Engine::GameObject* cell = album->cells[i].Get();
        const bool has = found.Has(Album::Entry("counter", counter.items[i]));
        SCOPED_TRACE(counter.items[i]);
        EXPECT_EQ(Shows(cell, "Mystery"), !has) << "a kind not found is a shadow with a ?";
        EXPECT_EQ(Shows(cell, "NewBadge"), has);
        EXPECT_TRUE(Shows(cell, "Icon"));
    }
    EXPECT_FALSE(album->cells[counter.items.size()]->activeSelf()) << "no cell beyond the page's kinds";
    EXPECT_TRUE(Album::Load().fresh.empty()) << "seen: stored at once";
    CloseAlbum(album);
    EXPECT_FALSE(Main()->albumNews->activeSelf());

    // Seen once: the next opening, also after a restart, flashes nothing and shows no NEW.
    Restart();
    album = OpenAlbum();
    ASSERT_TRUE(album);
    EXPECT_EQ(album->Flashed(), 0);
    for (size_t i = 0; i < counter.items.size(); ++i) EXPECT_FALSE(Shows(album->cells[i].Get(), "NewBadge"));
    EXPECT_EQ(Album::Load().found, found.found);
}

// The app leaving the player's hands (sent to the background, closed) writes the kinds found
// in the level being played, as it saves the rest.
TEST_F(AlbumTest, LeavingTheAppWritesWhatTheLevelFoundSoFar) {
    ASSERT_TRUE(Boot()) << log.Dump();
    Main()->StartGame();
    Step(30);
    Album::Eaten("Maki");  // the counter: level 1
    EXPECT_TRUE(Album::Load().Has("counter/Maki")) << "the album knows it at once";
    AlbumRecord stored;
    Engine::SaveStore::LoadInto(Album::SaveKey, stored);
    EXPECT_FALSE(stored.Has("counter/Maki")) << "not written for a bite";
    Slurp::App::Session::Flush();
    EXPECT_EQ(Album::PendingCount(), 0);
    Engine::SaveStore::ForgetCache();
    EXPECT_TRUE(Album::Load().Has("counter/Maki")) << "on the disk";
}

TEST_F(AlbumTest, AFullPageIsPaidExactlyOnceAlsoAcrossARestart) {
    ASSERT_TRUE(Boot()) << log.Dump();
    const Data::AlbumPage& counter = Page("counter");
    ASSERT_GT(counter.reward, 0);
    AlbumRecord full;
    for (const std::string& item : counter.items) full.found.push_back(Album::Entry("counter", item));
    full.found.pop_back();
    Engine::SaveStore::Save(Album::SaveKey, full);
    const int before = Money();

    // One kind short: nothing to claim, the coins shown as the page's promise.
    auto* album = OpenAlbum();
    ASSERT_TRUE(album);
    album->ShowPage(0);
    EXPECT_FALSE(album->claimButton->gameObject()->activeSelf());
    EXPECT_TRUE(album->rewardHint->activeSelf());
    album->ClaimShownPage();
    EXPECT_EQ(Money(), before);
    CloseAlbum(album);

    full.found.push_back(Album::Entry("counter", counter.items.back()));
    Engine::SaveStore::Save(Album::SaveKey, full);
    Main()->RefreshAlbum();
    EXPECT_TRUE(Main()->albumNews->activeSelf()) << "a full page waits to be claimed";
    album = OpenAlbum();
    ASSERT_EQ(album->Page(), 0) << "the album opens on the page to claim";
    ASSERT_TRUE(album->claimButton->gameObject()->activeSelf());
    TapOn(album->claimButton.Get());
    StepSeconds(0.5f);
    EXPECT_EQ(album->ClaimedCoins(), counter.reward);
    EXPECT_EQ(Money(), before + counter.reward);
    EXPECT_EQ(StoredMoney(), before + counter.reward);
    EXPECT_TRUE(Album::Load().Paid("counter"));
    EXPECT_FALSE(album->claimButton->gameObject()->activeSelf());
    EXPECT_TRUE(album->pageDone->activeSelf());
    // Asked again, by the button's handler or the album itself: nothing more.
    album->ClaimShownPage();
    EXPECT_EQ(Album::ClaimPage(counter), 0);
    EXPECT_EQ(Money(), before + counter.reward);
    CloseAlbum(album);
    EXPECT_FALSE(Main()->albumNews->activeSelf());

    Restart();
    EXPECT_EQ(Money(), before + counter.reward);
    album = OpenAlbum();
    album->ShowPage(0);
    EXPECT_FALSE(album->claimButton->gameObject()->activeSelf());
    EXPECT_TRUE(album->pageDone->activeSelf());
    album->ClaimShownPage();
    EXPECT_EQ(Album::ClaimPage(counter), 0);
    EXPECT_EQ(Money(), before + counter.reward);
}

// The pages turn by the arrows and by a swipe across the card; a short or upward drag turns none.
TEST_F(AlbumTest, ArrowsAndSwipesTurnThePages) {
    ASSERT_TRUE(Boot()) << log.Dump();
    auto* album = OpenAlbum();
    ASSERT_TRUE(album && album->PageCount() == 6) << "a page a place";
    ASSERT_EQ(album->Page(), 0) << "level 1 stands at the counter";
    EXPECT_FALSE(album->prevButton->IsInteractable()) << "no page before the first";
    TapOn(album->nextButton.Get());
    EXPECT_EQ(album->Page(), 1);
    const Engine::Vector2 centre = CentreOf(album->cells[4]->GetComponent<Engine::RectTransform>());
    auto drag = [&](Engine::Vector2 by) {
        Engine::ScriptedInput::Press(3, centre);
        Step(2);
        for (int i = 1; i <= 8; ++i) {
            Engine::ScriptedInput::Move(3, centre + by * (static_cast<float>(i) / 8.0f));
            Step(1);
        }
        Engine::ScriptedInput::Release(3, centre + by);
        Step(2);
    };
    const float width = static_cast<float>(Engine::Screen::Width());
    drag({-0.4f * width, 0.0f});
    EXPECT_EQ(album->Page(), 2) << "a swipe to the left shows the next page";
    drag({0.4f * width, 0.0f});
    EXPECT_EQ(album->Page(), 1);
    drag({0.05f * width, 0.0f});
    drag({0.2f * width, 0.4f * width});
    EXPECT_EQ(album->Page(), 1) << "too short, or more up than across";
    EXPECT_TRUE(IsOpen(album)) << "a drag on the card does not close it";
    for (int i = 0; i < 8; ++i) TapOn(album->nextButton.Get());
    EXPECT_EQ(album->Page(), 5) << "the last page stays";
    EXPECT_FALSE(album->nextButton->IsInteractable());
}

// Each damaged value is named (the key "album") and read for what it still holds; the coins,
// the level and the entries that could be read stay; the next write keeps them.
TEST_F(AlbumTest, ABadSavedAlbumIsNamedAndTheRestKept) {
    struct Case {
        const char* what;
        nlohmann::json stored;
        std::vector<std::string> kept;  // found, after reading
        std::vector<std::string> paid;
        bool named = true;  // a warning names the key
    };
    const Case cases[] = {
        {"a number", {{"type", "int"}, {"value", 5}}, {}, {}},
        {"an entry of another type and one with no place",
         {{"type", "record"}, {"value", {{"found", {"counter/Maki", 42, "Shrimp", "park/Shrimp"}}, {"paid", {"park"}}}}},
         {"counter/Maki", "park/Shrimp"},
         {"park"}},
        {"a list that is a text", {{"type", "record"}, {"value", {{"found", "counter/Maki"}, {"paid", {"tatami"}}}}}, {}, {"tatami"}},
        {"a fresh entry never found", {{"type", "record"}, {"value", {{"found", {"park/Maki"}}, {"fresh", {"kitchen/Bowl"}}}}},
         {"park/Maki"},
         {},
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Slurp::Test::TestDataFolders::Fresh();
        RestartEngine();
        Engine::SaveStore::Save("level", 4);
        Scripts::Core::Saves::CurrencySaveData wallet;
        wallet.AdjustMoney(321, true);
        Engine::SaveStore::Save(Scripts::Core::Saves::CurrencySaveManager::SaveKey, wallet);
        StoreRaw(c.stored);
        log.Clear();
        const AlbumRecord read = Album::Load();
        EXPECT_EQ(read.found, c.kept);
        EXPECT_EQ(read.paid, c.paid);
        EXPECT_TRUE(read.fresh.empty() || read.fresh == c.kept);
        EXPECT_EQ(log.Contains(Engine::LogLevel::Warning, "\"album\""), c.named) << log.Dump();
        // The game goes on: the level boots, the wallet is as it was, and a new find is written
        // beside what was kept.
        Slurp::Test::ClearCoreStatics();
        ASSERT_TRUE(Boot()) << log.Dump();
        EXPECT_EQ(Money(), 321);
        EXPECT_EQ(Spawner()->LevelNumber(), 4);
        Album::SetLevel(4);  // the park
        Album::Eaten("Onigiri");
        EXPECT_EQ(Album::SavePending(), 1);
        std::vector<std::string> now = c.kept;
        now.push_back("park/Onigiri");
        EXPECT_EQ(Album::Load().found, now);
        EXPECT_EQ(Album::Load().paid, c.paid);
    }
}

}  // namespace
