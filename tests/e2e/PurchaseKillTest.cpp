// Every change of money or goods reaches the disk whole: a process killed (SIGKILL) at any step
// of the save store's writes during a purchase, a grant or a debug grant leaves the goods and
// their price together on the disk, or neither. Each row forks the booted game, arms a kill at
// step N of the file writes (temporary file written, renamed over the save) and lets the child
// act; the parent reads what the disk holds. N runs from 1 until a child gets to its end alive,
// so every step of every path is hit once. Writes are made at once here (the game's writer
// thread would merge two quick writes of one file and hide a second write most of the time).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "../screens/GameSceneFixture.h"
#include "core/saves/CurrencySaveManager.h"
#include "engine/storage/AtomicFile.h"
#include "hud/offers/BuyBonusPanel.h"
#include "levels/album/Album.h"
#include "levels/data/AlbumData.h"
#include "screens/DebugPanel.h"
#include "shop/ShopItemView.h"
#include "shop/ShopPanel.h"

using Scripts::Core::ServiceLocator;
using Scripts::Core::Saves::CurrencySaveData;
using Scripts::Core::Saves::CurrencySaveManager;
using Slurp::Test::GameSceneTest;

namespace {

namespace fs = std::filesystem;

std::atomic<int> g_stepsLeft{0};
void KillAtStep(const std::string&, Engine::AtomicFile::Step) {
    if (--g_stepsLeft == 0) ::kill(::getpid(), SIGKILL);
}

std::string ReadFile(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The entries of the save file as the disk holds it (null when there is none).
nlohmann::json SavedEntries(const fs::path& file) {
    if (!fs::exists(file)) return nullptr;
    nlohmann::json doc = nlohmann::json::parse(ReadFile(file), nullptr, false);
    if (doc.is_discarded() || !doc.contains("entries")) return "broken";
    return doc["entries"];
}
int IntEntry(const nlohmann::json& entries, const std::string& key, int absent) {
    return entries.is_object() && entries.contains(key) ? entries[key]["value"].get<int>() : absent;
}
int Money(const nlohmann::json& entries) {
    return entries.is_object() && entries.contains("playerSaveData") ? entries["playerSaveData"]["value"]["money"].get<int>()
                                                                     : -1;
}

class PurchaseKillTest : public GameSceneTest {
protected:
    fs::path Folder() const { return fs::path(Engine::SaveStore::FilePath()).parent_path(); }

    // Runs `act` in a forked child, killed at write step
    // `step`, and hands the disk's save entries to `check`. The data folder is put back as it was
    // afterwards. False once the child ran to its end with fewer steps than that.
    bool KilledAt(int step, const std::function<void()>& act, const std::function<void(const nlohmann::json&)>& check) {
        Engine::SaveStore::Flush();
        std::map<fs::path, std::string> before;
        for (auto& e : fs::directory_iterator(Folder()))
            if (e.is_regular_file()) before[e.path()] = ReadFile(e.path());
        std::fflush(nullptr);
        pid_t pid = ::fork();
        if (pid == 0) {
            g_stepsLeft = step;
            Engine::AtomicFile::SetStepHook(&KillAtStep);
            act();
            Step(30);  // the confirmations wait for the disk
            Engine::SaveStore::Flush();
            ::_exit(0);
        }
        int status = 0;
        ::waitpid(pid, &status, 0);
        const bool killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
        EXPECT_TRUE(killed || (WIFEXITED(status) && WEXITSTATUS(status) == 0)) << "child ended with status " << status;
        nlohmann::json entries = SavedEntries(Folder() / "save.json");
        EXPECT_TRUE(entries.is_object()) << "no readable save after a kill at step " << step;
        if (entries.is_object()) check(entries);
        for (auto& e : fs::directory_iterator(Folder()))
            if (e.is_regular_file() && !before.count(e.path())) fs::remove(e.path());
        for (auto& [path, text] : before) std::ofstream(path, std::ios::binary) << text;
        return killed;
    }

    // Kills at every step of `act` in turn; the last run, not killed, must show the change made.
    void KillAtEveryStep(const std::function<void()>& act, const std::function<bool(const nlohmann::json&)>& isBefore,
                         const std::function<bool(const nlohmann::json&)>& isAfter) {
        int step = 1;
        bool sawAfter = false;
        for (; step < 40; ++step) {
            SCOPED_TRACE("killed at write step " + std::to_string(step));
            bool after = false;
            bool killed = KilledAt(step, act, [&](const nlohmann::json& e) {
                after = isAfter(e);
                EXPECT_TRUE(after || isBefore(e)) << "goods and coins saved apart: " << e.dump();
            });
            sawAfter = sawAfter || after;
            if (!killed) {
                EXPECT_TRUE(after) << "the change never reached the disk";
                break;
            }
        }
        EXPECT_LT(step, 40) << "the child never got to its end";
        EXPECT_GT(step, 1) << "the change made no write at all";
        EXPECT_TRUE(sawAfter);
    }

    static void SaveWallet(int coins) {
        CurrencySaveData wallet;
        wallet.AdjustMoney(coins, true);
        Engine::SaveStore::Save(CurrencySaveManager::SaveKey, wallet);
    }
};

TEST_F(PurchaseKillTest, ABoosterBoughtIsInStockWithItsPriceTakenOrNeither) {
    SaveLevel(6, 6);
    SaveWallet(250);
    Engine::SaveStore::Save("Enlarge", 0);
    Engine::SaveStore::Save("Enlarge-got", true);
    ASSERT_TRUE(Boot()) << log.Dump();
    auto* buy = Find<UI::BuyBonusPanel>();
    ASSERT_TRUE(buy && buy->Open(Data::BoosterType::Enlarge)) << log.Dump();
    StepSeconds(0.5f);
    const int price = buy->Booster()->Price(), count = buy->Booster()->Count();
    ASSERT_GT(price, 0);
    KillAtEveryStep([buy] { buy->Buy(); },
                    [](const nlohmann::json& e) { return IntEntry(e, "Enlarge", 0) == 0 && Money(e) == 250; },
                    [&](const nlohmann::json& e) { return IntEntry(e, "Enlarge", 0) == count && Money(e) == 250 - price; });
}

TEST_F(PurchaseKillTest, ASkinBoughtIsOwnedAndPaidForOrNeither) {
    SaveLevel(11, 11);
    SaveWallet(1200);
    ASSERT_TRUE(Boot()) << log.Dump();
    TapOn(Main()->shopButton.Get());
    Step(30);
    auto* shop = Find<UI::Shop::ShopPanel>();
    ASSERT_TRUE(IsOpen(shop)) << log.Dump();
    UI::Shop::ShopItemView* bubblegum = nullptr;
    for (UI::Shop::ShopItemView* c : shop->shopPanel->Cells())
        if (c->Item()->Name() == "Bubblegum") bubblegum = c;
    ASSERT_TRUE(bubblegum && bubblegum->IsLocked());
    TapOn(bubblegum);
    const int price = bubblegum->Price();
    auto owned = [](const nlohmann::json& e) {
        if (!e.contains("skinSaveData")) return false;
        for (auto& name : e["skinSaveData"]["value"]["openedCharacterSkins"])
            if (name == "Second") return true;
        return false;
    };
    KillAtEveryStep([shop] { shop->OnBuyButtonClick(); }, [&](const nlohmann::json& e) { return !owned(e) && Money(e) == 1200; },
                    [&](const nlohmann::json& e) {
                        return owned(e) && Money(e) == 1200 - price &&
                               e["skinSaveData"]["value"]["selectedCharacterSkin"] == "Second";
                    });
}

// The free grant is made as the game boots at its level: the child boots, and is killed at
// each write of the boot.
TEST_F(PurchaseKillTest, AFreeGrantIsGivenOnceWithItsFlagOrNotAtAll) {
    SaveLevel(3, 3);
    SaveWallet(0);
    KillAtEveryStep([this] { Boot(); },
                    [](const nlohmann::json& e) { return IntEntry(e, "Enlarge", 0) == 0 && !e.contains("Enlarge-got"); },
                    [](const nlohmann::json& e) {
                        return IntEntry(e, "Enlarge", 0) == 3 && e.contains("Enlarge-got") && e["Enlarge-got"]["value"] == true;
                    });
}

TEST_F(PurchaseKillTest, AFullAlbumPageIsPaidWithItsMarkOrNotAtAll) {
    SaveWallet(40);
    ASSERT_TRUE(Boot()) << log.Dump();
    auto album = Data::AlbumData::Load();
    ASSERT_TRUE(album && album->PageOfPlace("park"));
    const Data::AlbumPage page = *album->PageOfPlace("park");
    Gameplay::AlbumRecord full;
    for (const std::string& item : page.items) full.found.push_back(Gameplay::Album::Entry(page.place, item));
    Engine::SaveStore::Save(Gameplay::Album::SaveKey, full);
    auto paid = [](const nlohmann::json& e) {
        if (!e.contains("album")) return false;
        for (auto& place : e["album"]["value"]["paid"])
            if (place == "park") return true;
        return false;
    };
    KillAtEveryStep([page] { Gameplay::Album::ClaimPage(page); }, [&](const nlohmann::json& e) { return !paid(e) && Money(e) == 40; },
                    [&](const nlohmann::json& e) { return paid(e) && Money(e) == 40 + page.reward; });
}

TEST_F(PurchaseKillTest, TheDebugBoosterGrantReachesTheDiskAsOne) {
    ASSERT_TRUE(Boot()) << log.Dump();
    Engine::SaveStore::Flush();
    auto stocks = [](const nlohmann::json& e) {
        std::string out;
        for (const char* k : {"Enlarge", "Magnet", "Compass", "Freeze"}) out += std::to_string(IntEntry(e, k, 0)) + " ";
        return out;
    };
    KillAtEveryStep([] { Panels::DebugPanel::AddBoosters(7); }, [&](const nlohmann::json& e) { return stocks(e) == "0 0 0 0 "; },
                    [&](const nlohmann::json& e) { return stocks(e) == "7 7 7 7 "; });
}

}  // namespace
