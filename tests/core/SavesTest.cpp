// The save manager's passes and the wallet.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "CoreTest.h"
#include "core/saves/CurrencySaveManager.h"
#include "core/saves/Item.h"
#include "core/saves/NewSaveManager.h"
#include "core/services/CoroutineRunner.h"
#include "engine/core/Time.h"
#include "engine/storage/SaveStore.h"

using namespace Scripts::Core;
using namespace Scripts::Core::Saves;
using namespace Scripts::Events;
using Slurp::Test::CoreTest;

namespace {

// Counts its passes; writes "probe.passes".
class CountingSaveable : public ISaveable {
public:
    // Raised before writing, so the stored number is that of the pass itself: 1 after the first, 2
    // after the second.
    void SaveData(Engine::SaveWriter& w) override {
        ++saves;
        w.Write("probe.passes", saves);
    }
    // Only counts and reads nothing back, so a load does not disturb the number of saves.
    void LoadData() override { ++loads; }
    int saves = 0, loads = 0;
};

// Fails in both directions, and before writing anything, so any key found after its pass came from
// another saveable.
class ThrowingSaveable : public ISaveable {
public:
    void SaveData(Engine::SaveWriter&) override { throw std::runtime_error("disk on fire"); }
    void LoadData() override { throw std::runtime_error("cannot load"); }
};

using SaveManagerTest = CoreTest;

}  // namespace

TEST_F(SaveManagerTest, BurstOfDelayedRequestsGivesOnePassAfterTheLast) {
    NewSaveManager m(5.0f);
    CountingSaveable s;
    m.RegisterSaveable(&s);
    for (int i = 0; i < 3; ++i) {
        SaveEventBus::Publish(SaveEventType::Delayed);
        // The requests come at 0, 1 and 2 s, and the loop ends at 3 s, 1 s after the last one.
        Step(50, 0.02f);  // 1 s
    }
    EXPECT_EQ(s.saves, 0);
    Step(195, 0.02f);  // 4.9 s after the third request
    // The clock stands at 6.9 s. A wait counted from the first request would have saved at 5 s, so
    // each new request must restart the wait.
    EXPECT_EQ(s.saves, 0);
    // Another 0.2 s brings the wait to 5.1 s, just past the delay.
    Step(10, 0.02f);
    EXPECT_EQ(s.saves, 1);
    // Six more seconds without a pass show that the earlier two requests were dropped and not
    // merely put off.
    Step(300, 0.02f);
    EXPECT_EQ(s.saves, 1);
}

TEST_F(SaveManagerTest, DelayedSaveWaitsOnGameTime) {
    NewSaveManager m(1.0f);
    CountingSaveable s;
    m.RegisterSaveable(&s);
    m.SaveGameDataDelayed();
    Engine::Time::SetTimeScale(0);
    // Four seconds of frames pass, but at time scale 0 no game time does, so the delay of 1 s does
    // not run down.
    Step(200, 0.02f);
    EXPECT_EQ(s.saves, 0);
    // Puts the static time scale back to 1 and lets the wait go on. The 60 steps then make 1.2 s,
    // enough for the delay.
    Engine::Time::SetTimeScale(1);
    Step(60, 0.02f);
    EXPECT_EQ(s.saves, 1);
}

TEST_F(SaveManagerTest, ImmediateSaveDoesNotCancelThePendingOne) {
    NewSaveManager m(5.0f);
    CountingSaveable s;
    m.RegisterSaveable(&s);
    SaveEventBus::Publish(SaveEventType::Delayed);
    SaveEventBus::Publish(SaveEventType::Immediately);
    // Counted without a Step in between: the immediate request saves before Publish returns.
    EXPECT_EQ(s.saves, 1);
    // 5.2 s take the delayed request past its 5 s. It still makes its own pass, so the stored
    // number becomes 2.
    Step(260, 0.02f);
    EXPECT_EQ(s.saves, 2);
    EXPECT_EQ(Engine::SaveStore::Load("probe.passes", 0), 2);
}

TEST_F(SaveManagerTest, PendingSaveOfADisposedAndFreedManagerDoesNothing) {
    // Declared outside the block so that it outlives the manager and can still be checked
    // afterwards.
    CountingSaveable s;
    {
        auto m = std::make_shared<NewSaveManager>(1.0f);
        m->RegisterSaveable(&s);
        m->SaveGameDataDelayed();
        ServiceLocator::RegisterService<NewSaveManager>(m);
        // Takes the manager out of the locator, and the end of the block drops the last reference
        // held here, all while the delayed save is still waiting.
        ServiceLocator::UnregisterService<NewSaveManager>();
    }
    // 2 s is well past the delay of 1 s, so a routine that still reached for the manager would
    // show up as a save or an error.
    Step(100, 0.02f);
    EXPECT_EQ(s.saves, 0);
    EXPECT_EQ(SaveEventBus::ListenerCount(), 0u);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(SaveManagerTest, RegisteringTwiceKeepsOneEntry) {
    NewSaveManager m(5.0f);
    CountingSaveable s;
    m.RegisterSaveable(&s);
    m.RegisterSaveable(&s);
    // One removal has to be enough. With two entries kept, Save would still reach s once and the
    // count would be 1.
    m.UnregisterSaveable(&s);
    m.Save();
    EXPECT_EQ(s.saves, 0);
    m.UnregisterSaveable(&s);  // not there: nothing
}

TEST_F(SaveManagerTest, FailingSaveableCommitsNothingAndThrows) {
    Engine::SaveStore::Save("other", 7);
    NewSaveManager m(5.0f);
    CountingSaveable good;
    ThrowingSaveable bad;
    m.RegisterSaveable(&good);
    m.RegisterSaveable(&bad);
    EXPECT_THROW(m.Save(), std::runtime_error);
    // A pass is all or nothing: the value that good hands to the writer must not reach the store
    // once bad has thrown.
    EXPECT_FALSE(Engine::SaveStore::Exists("probe.passes"));
    // An entry from before the failed pass keeps its value.
    EXPECT_EQ(Engine::SaveStore::Load("other", 0), 7);
}

TEST_F(SaveManagerTest, LoadCreatesTheFileOnlyWhenAbsent) {
    NewSaveManager m(5.0f);
    CountingSaveable s;
    m.RegisterSaveable(&s);
    m.Load();
    // The store is empty, so the first Load makes one save pass as well as its load pass.
    EXPECT_EQ(s.saves, 1);
    EXPECT_EQ(s.loads, 1);
    m.Load();
    // The data exists by now, so the second Load only loads: the saves stay at 1 while the loads
    // go to 2.
    EXPECT_EQ(s.saves, 1);
    EXPECT_EQ(s.loads, 2);
}

TEST_F(SaveManagerTest, SaveKeepsKeysItDidNotWrite) {
    Engine::SaveStore::Save("level", 4);
    NewSaveManager m(5.0f);
    CountingSaveable s;
    m.RegisterSaveable(&s);
    m.Save();
    // No saveable writes "level", so a pass must merge its keys into the store and not replace
    // what is there.
    EXPECT_EQ(Engine::SaveStore::Load("level", 0), 4);
    EXPECT_EQ(Engine::SaveStore::Load("probe.passes", 0), 1);
}

TEST_F(SaveManagerTest, SampleItemWritesItsKey) {
    // The service has to be there before the item is made. The test does not register the item
    // itself, yet the pass below includes it.
    ServiceLocator::RegisterService<NewSaveManager>(std::make_shared<NewSaveManager>(5.0f));
    auto* item = Make("Item")->AddComponent<Scripts::Item>();
    item->SetHp(42);
    ServiceLocator::GetService<NewSaveManager>().Save();
    EXPECT_EQ(Engine::SaveStore::Load("item.hp", 0), 42);
    Engine::Object::DestroyImmediate(item->gameObject());
    // Destroying the object is enough to take the item off the list, so no later pass can touch
    // it.
    EXPECT_EQ(ServiceLocator::GetService<NewSaveManager>().SaveableCount(), 0u);
}

// ---- wallet --------------------------------------------------------------------------------

namespace {
class WalletTest : public CoreTest {
protected:
    // One method per currency, so each bus event gets its own handler, made of an object and a
    // method pointer.
    struct Counter {
        int money = 0, gems = 0, tickets = 0;
        void Money(const CurrencyChange&) { ++money; }
        void Gems(const CurrencyChange&) { ++gems; }
        void Tickets(const CurrencyChange&) { ++tickets; }
    };
    // Called by a test when it is ready to count. The counter is a member of the fixture, so the
    // pointers given to the bus stay valid while the test runs.
    void Listen() {
        CurrencyEventBus::Subscribe(CurrencyEventType::MoneyOnChange, {&counter, &Counter::Money});
        CurrencyEventBus::Subscribe(CurrencyEventType::GemsOnChange, {&counter, &Counter::Gems});
        CurrencyEventBus::Subscribe(CurrencyEventType::TicketsOnChange, {&counter, &Counter::Tickets});
    }
    // Reads the record into a new object straight from the store, so it shows what was saved and
    // not what a manager holds in memory.
    static CurrencySaveData Stored() {
        CurrencySaveData d;
        Engine::SaveStore::LoadInto(CurrencySaveManager::SaveKey, d);
        return d;
    }
    Counter counter;
};
}  // namespace

TEST_F(WalletTest, FirstRunWritesZerosAndWarnsFileNotFound) {
    CurrencySaveManager m;
    // Read straight after construction: the wallet loads, and writes its first record, in its
    // constructor.
    EXPECT_EQ(m.CurrencySaveData().ToString(), "Money: 0; Gems: 0; Tickets: 0;");
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    EXPECT_EQ(log.Lines()[0].level, Engine::LogLevel::Warning);
    // A result of 0 from rfind with start 0 means the line begins with these words. What follows
    // them is left open.
    EXPECT_EQ(log.Lines()[0].text.rfind("File not found: ", 0), 0u);
    EXPECT_TRUE(Engine::SaveStore::Exists(CurrencySaveManager::SaveKey));
    NewSaveManager saves(5.0f);
    CountingSaveable s;
    saves.RegisterSaveable(&s);
    // With an empty store this Load would make one save pass, as LoadCreatesTheFileOnlyWhenAbsent
    // shows.
    saves.Load();
    EXPECT_EQ(s.saves, 0);  // the file exists now
}

TEST_F(WalletTest, MissingKeyIsAnErrorAndWritesTheRecord) {
    // Another entry makes the store exist without a wallet in it. That turns the warning of a
    // first run into an error, though the record is written in both cases.
    Engine::SaveStore::Save("level", 2);
    CurrencySaveManager m;
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Key not found: "));
    EXPECT_TRUE(Engine::SaveStore::Exists(CurrencySaveManager::SaveKey));
}

// A wallet that cannot be read is never replaced by 0 coins without a trace: the save file is
// copied aside before anything is written, the coins that could be read are kept, and play
// goes on with them.
namespace {
// One bad way of storing a wallet. The store member is a plain function pointer, so the lambdas
// given for it must not capture anything.
struct UnreadableWallet {
    const char* name;
    void (*store)();
    int moneyAfterLoad;
};
class UnreadableWalletTest : public WalletTest, public ::testing::WithParamInterface<UnreadableWallet> {};
}  // namespace

TEST_P(UnreadableWalletTest, IsCopiedAsideAndKeepsWhatCouldBeRead) {
    const UnreadableWallet& c = GetParam();
    c.store();
    // Puts the bad record on disk before the wallet reads it, so the file copied aside holds it.
    Engine::SaveStore::Flush();
    {
        CurrencySaveManager m;
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "An error occurred: "));
        EXPECT_EQ(m.CurrencySaveData().Money(), c.moneyAfterLoad);
        // Two changes of 3 and 4 lead to two saves, yet one copy is expected below. In the
        // OneBadField case the stored balance ends at 1507.
        m.CurrencySaveData().AdjustMoney(3, false);
        m.CurrencySaveData().AdjustMoney(4, false);
        EXPECT_EQ(Stored().Money(), c.moneyAfterLoad + 7);
    }
    // Runs after the block, when the manager is gone, so the folder is looked at in its final
    // state.
    Engine::SaveStore::Flush();
    int copies = 0;
    for (auto& e : std::filesystem::directory_iterator(dataFolder)) {
        // Matches by prefix, since the copy's name continues after these words.
        if (e.path().filename().string().rfind("save.json.unreadable", 0) != 0) continue;
        ++copies;
        std::ifstream in(e.path());
        std::string text((std::istreambuf_iterator<char>(in)), {});
        // Each of the three cases stores the digits 1500 in some form, so one search tells whether
        // the old coins are still in the copy.
        EXPECT_NE(text.find("1500"), std::string::npos) << text;
    }
    EXPECT_EQ(copies, 1);
}

// In the first case the key holds a bare number, in the second money is text that is no number,
// and both start from 0. In the third only gems is bad, so the 1500 coins are kept. The last
// argument turns the name into part of the test's name, so it must stay unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Wallets, UnreadableWalletTest,
    ::testing::Values(UnreadableWallet{"NotARecord", [] { Engine::SaveStore::Save(CurrencySaveManager::SaveKey, 1500); }, 0},
                      UnreadableWallet{"CoinsAsText",
                                       [] {
                                           // SaveRecord takes a function that writes the fields,
                                           // which allows a text where the wallet expects a
                                           // number.
                                           Engine::SaveStore::SaveRecord(CurrencySaveManager::SaveKey,
                                                                         [](Engine::FieldVisitor& v) {
                                                                             std::string money = "1500 coins";
                                                                             Engine::Field(v, "money", money);
                                                                         },
                                                                         {});
                                       },
                                       0},
                      UnreadableWallet{"OneBadField",
                                       [] {
                                           // Mixes a good field with a bad one, to show that one
                                           // unreadable field does not cost the others.
                                           Engine::SaveStore::SaveRecord(CurrencySaveManager::SaveKey,
                                                                         [](Engine::FieldVisitor& v) {
                                                                             int money = 1500;
                                                                             std::string gems = "many";
                                                                             Engine::Field(v, "money", money);
                                                                             Engine::Field(v, "gems", gems);
                                                                         },
                                                                         {});
                                       },
                                       1500}),
    [](const ::testing::TestParamInfo<UnreadableWallet>& p) { return std::string(p.param.name); });

// A broken save file is one fault: the store's warning says it was moved aside, and the
// wallet, finding the store empty after it, adds no line of its own.
TEST_F(WalletTest, ABrokenSaveFileIsOneLine) {
    { std::ofstream(Engine::SaveStore::FilePath()) << "{broken"; }
    // The file was written past the store, so its cached state has to go before it will read the
    // new content.
    Engine::SaveStore::ForgetCache();
    log.Clear();
    CurrencySaveManager m;
    EXPECT_EQ(m.CurrencySaveData().Money(), 0);
    // The total is what matters: a second line would mean that the wallet reported the same fault
    // again.
    ASSERT_EQ(log.Lines().size(), 1u) << log.Dump();
    EXPECT_NE(log.Lines()[0].text.find("moved it to"), std::string::npos) << log.Dump();
}

// A stored wallet the game cannot fully read is copied aside before the next save replaces
// it, and what can be read is kept: coins paid later never wipe a stored balance for good.
TEST_F(WalletTest, ABadStoredWalletIsKeptAsideAndItsReadableFieldsKept) {
    struct Row {
        const char* name;
        const char* money;  // the stored JSON value of "money"
        int loaded;         // the balance the game starts from
    };
    // 12.5 is not whole and 1e12 is beyond the int limit of 2147483647. Those two, the text, null
    // and the negative balance start from 0; only 294 is taken as it stands.
    const Row rows[] = {{"text", "\"lots\"", 0}, {"fraction", "12.5", 0}, {"too large", "1e12", 0},
                        {"negative", "-100", 0}, {"null", "null", 0},     {"fine", "294", 294}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string file = Engine::SaveStore::FilePath();
        // Clears what the previous row left, so that a copy found later belongs to this row. The
        // save file and ".lock" stay.
        for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path()))
            if (e.path() != file && e.path().filename() != ".lock") std::filesystem::remove(e.path());
        // Written by hand, because the copy is later compared with it character by character.
        std::string text =
            std::string(R"({"format":"slurp-save","version":1,"entries":{"playerSaveData":{"type":"record","value":{"money":)") +
            row.money + R"(,"gems":7,"tickets":2}}}})";
        { std::ofstream(file) << text; }
        Engine::SaveStore::ForgetCache();
        log.Clear();
        {
            CurrencySaveManager m;
            EXPECT_EQ(m.CurrencySaveData().Money(), row.loaded);
            EXPECT_EQ(m.CurrencySaveData().Gems(), 7) << "readable fields are kept";
            EXPECT_EQ(m.CurrencySaveData().Tickets(), 2);
            // The change forces a save over the bad record: 0 + 91 = 91 for the bad rows and 294 +
            // 91 = 385 for the good one.
            m.CurrencySaveData().AdjustMoney(91, false);
            m.Dispose();
        }
        Engine::SaveStore::Flush();
        std::string kept;
        for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path()))
            if (e.path().filename().string().find(".unreadable-field-") != std::string::npos) kept = e.path().string();
        if (row.loaded == 294) {
            EXPECT_TRUE(kept.empty()) << "a good wallet is not copied";
            EXPECT_EQ(Stored().Money(), 385);
            continue;
        }
        // The path is opened next, so an empty one ends the test here, with the log as the
        // message.
        ASSERT_FALSE(kept.empty()) << log.Dump();
        std::ifstream in(kept);
        std::string copy((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        // Equal text also shows the order of steps: the copy was taken before the wallet's own
        // save changed the file.
        EXPECT_EQ(copy, text) << "the copy holds the file as it was";
        // The warning has to name the copy's full path, so that someone reading the log can find
        // it.
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, kept)) << log.Dump();
        EXPECT_EQ(Stored().Money(), 91);
    }
}

// A balance written in another number form ("500" as text, 500.0) is still the player's 500
// coins: it is read with a warning naming the key and field, and the next save writes it as a
// plain number. Only what does not read as a whole number in range starts at 0 (and is kept
// aside, above).
TEST_F(WalletTest, AWholeBalanceInAnotherNumberFormIsRecovered) {
    struct Row {
        const char* name;
        const char* money;  // the stored JSON value of "money"
        int loaded;
        // True asks for a warning and no errors. False leaves the log unchecked and does not mean
        // that it must be empty.
        bool warned;
    };
    // Spaces around the digits and a zero fraction still read as 500. "0x1F4" would be 500 in
    // hexadecimal but is refused, so only decimal forms count. The plain number 500.0 is not
    // expected to give a warning.
    const Row rows[] = {{"text", "\"500\"", 500, true},   {"spaced text", "\" 500 \"", 500, true},
                        {"decimal", "500.0", 500, false},  {"decimal text", "\"500.0\"", 500, true},
                        {"not a number", "\"lots\"", 0, false}, {"hex text", "\"0x1F4\"", 0, false},
                        {"text out of range", "\"1e12\"", 0, false}, {"fraction text", "\"12.5\"", 0, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        std::string file = Engine::SaveStore::FilePath();
        for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path()))
            if (e.path() != file && e.path().filename() != ".lock") std::filesystem::remove(e.path());
        std::string text =
            std::string(R"({"format":"slurp-save","version":1,"entries":{"playerSaveData":{"type":"record","value":{"money":)") +
            row.money + R"(,"gems":7,"tickets":2}}}})";
        { std::ofstream(file) << text; }
        Engine::SaveStore::ForgetCache();
        log.Clear();
        {
            CurrencySaveManager m;
            EXPECT_EQ(m.CurrencySaveData().Money(), row.loaded) << log.Dump();
            EXPECT_EQ(m.CurrencySaveData().Gems(), 7);
            // A change of 1 forces a save, so the store must hold 501 for a recovered balance and
            // 1 for a refused one.
            m.CurrencySaveData().AdjustMoney(1, false);
            m.Dispose();
        }
        Engine::SaveStore::Flush();
        EXPECT_EQ(Stored().Money(), row.loaded + 1) << "the next change keeps the balance";
        if (row.warned) {
            // The quotes are part of the search, so the field has to be named as such and not just
            // mentioned in passing.
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"money\"")) << log.Dump();
            EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "playerSaveData")) << log.Dump();
            EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u) << log.Dump();
        }
    }
}

TEST_F(WalletTest, AdjustmentsClampPublishAndSave) {
    struct Case {
        const char* what;
        int start, amount;
        bool silent;
        int expected;
        const char* error;  // expected error line, or null
        bool published;
    };
    // Taking 50 from 30 stops at 0 with an error, while taking 30 from 30 reaches 0 without one. A
    // change of 0 is still published. The silent change gives 1 + 5 = 6 in memory but is neither
    // published nor saved. In the last row 2147483000 + 1000 would pass the int limit, so the
    // balance stops at 2147483647.
    const Case cases[] = {
        {"money", 30, -50, false, 0, "Attempt to adjust money by -50 failed. Not enough funds.", true},
        {"money", 30, -30, false, 0, nullptr, true},
        {"gems", 4, 0, false, 4, nullptr, true},
        {"tickets", 1, 5, true, 6, nullptr, false},
        {"gems", 2, -3, false, 0, "Attempt to adjust gems by -3 failed. Not enough funds.", true},
        {"tickets", 0, -1, false, 0, "Attempt to adjust tickets by -1 failed. Not enough funds.", true},
        {"money", 2147483000, 1000, false, 2147483647, nullptr, true},  // never wraps negative
    };
    CurrencySaveManager m;
    Listen();
    for (const Case& c : cases) {
        CurrencySaveData& d = m.CurrencySaveData();
        std::string w = c.what;
        auto adjust = [&](int amount, bool silent) {
            if (w == "money") d.AdjustMoney(amount, silent);
            else if (w == "gems") d.AdjustGems(amount, silent);
            else d.AdjustTickets(amount, silent);
        };
        auto value = [&](const CurrencySaveData& x) { return w == "money" ? x.Money() : w == "gems" ? x.Gems() : x.Tickets(); };
        // One wallet goes through all the rows, so each first moves the balance to its start by
        // the difference: tickets stand at 6 after the silent row and need -6 to reach 0. Not
        // being silent, this also brings the store up to date.
        adjust(c.start - value(d), false);
        // Taken after the preparation, which publishes too. The three counters are added up, so a
        // second event on another currency would also be noticed.
        int before = counter.money + counter.gems + counter.tickets;
        int storedBefore = value(Stored());
        // Drops any lines from the preparation, so the errors checked below belong to the change
        // under test.
        log.Clear();
        adjust(c.amount, c.silent);
        EXPECT_EQ(value(d), c.expected) << w << " " << c.amount;
        EXPECT_EQ(counter.money + counter.gems + counter.tickets - before, c.published ? 1 : 0) << w << " " << c.amount;
        // After a silent change the store must still hold the value from before it, here 1 ticket
        // while the wallet has 6.
        EXPECT_EQ(value(Stored()), c.published ? c.expected : storedBefore) << w << " " << c.amount;
        if (c.error) EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, c.error)) << log.Dump();
        else EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u) << log.Dump();
    }
}

// A purchase hands its price and the new balance to every listener, even when an earlier listener
// changed the wallet again meanwhile (a cash-back on purchases): a listener reading the wallet
// back would see the later balance, in one order of subscription and not the other.
TEST_F(WalletTest, EachChangeHandsOverItsBalanceAndAmountWhateverTheListenerOrder) {
    // Keeps the balance and amount as handed over and does not read the wallet, which may have
    // moved on by then.
    struct Seen {
        std::vector<std::pair<int, int>> changes;
        void On(const CurrencyChange& c) { changes.emplace_back(c.balance, c.amount); }
    };
    struct CashBack {
        CurrencySaveData* wallet = nullptr;
        void On(const CurrencyChange& c) {
            // Changes the wallet from inside a notification, which publishes again. Its own +50 is
            // not negative, so the chain ends after one refund.
            if (c.amount < 0) wallet->AdjustMoney(50, false);
        }
    };
    for (bool seenFirst : {true, false}) {
        CurrencySaveManager m;
        // Silent, and before the listeners are added, so the recorded changes start with the
        // purchase.
        m.CurrencySaveData().AdjustMoney(1000, true);
        Seen seen;
        CashBack cashBack{&m.CurrencySaveData()};
        if (seenFirst) CurrencyEventBus::Subscribe(CurrencyEventType::MoneyOnChange, {&seen, &Seen::On});
        CurrencyEventBus::Subscribe(CurrencyEventType::MoneyOnChange, {&cashBack, &CashBack::On});
        if (!seenFirst) CurrencyEventBus::Subscribe(CurrencyEventType::MoneyOnChange, {&seen, &Seen::On});
        m.CurrencySaveData().AdjustMoney(-300, false);  // the purchase
        // The order of arrival depends on who subscribed first. Sorting lets one expected list
        // serve both rounds.
        std::sort(seen.changes.begin(), seen.changes.end());
        // 1000 - 300 = 700 for the purchase, then 700 + 50 = 750 for the refund. A balance read
        // back late would give 750 with the -300.
        EXPECT_EQ(seen.changes, (std::vector<std::pair<int, int>>{{700, -300}, {750, 50}})) << "seen first: " << seenFirst;
        EXPECT_EQ(Stored().Money(), 750);
        // An overdraft is handed over as the change that was made, down to zero.
        seen.changes.clear();
        // Removed first, as it would answer the overdraft with another 50 and add a second entry.
        CurrencyEventBus::Unsubscribe(CurrencyEventType::MoneyOnChange, {&cashBack, &CashBack::On});
        m.CurrencySaveData().AdjustMoney(-5000, false);
        // Of the 5000 asked for only 750 were there, so the amount handed over is -750 and not
        // -5000.
        EXPECT_EQ(seen.changes, (std::vector<std::pair<int, int>>{{0, -750}}));
        // The bus holds a pointer to a local of this round, so the listener must be off before the
        // next round begins.
        CurrencyEventBus::Unsubscribe(CurrencyEventType::MoneyOnChange, {&seen, &Seen::On});
    }
}

TEST_F(WalletTest, BalanceChecks) {
    CurrencySaveManager m;
    CurrencySaveData& d = m.CurrencySaveData();
    EXPECT_FALSE(d.HasMoney());
    // Zero coins are enough for a price of zero, even though HasMoney is false at that balance.
    EXPECT_TRUE(d.HasEnoughMoney(0));
    d.AdjustMoney(100, false);
    // The limit is inclusive: 100 coins pay a price of 100 but not one of 101.
    EXPECT_TRUE(d.HasEnoughMoney(100));
    EXPECT_FALSE(d.HasEnoughMoney(101));
    EXPECT_TRUE(d.HasMoney());
}

TEST_F(WalletTest, DisposeStopsSavingAndKeepsRecord) {
    auto m = std::make_shared<CurrencySaveManager>();
    m->CurrencySaveData().AdjustMoney(10, false);
    m->Dispose();
    // Dispose must leave no handler on the bus, or a later change would still reach the disposed
    // manager.
    EXPECT_EQ(CurrencyEventBus::ListenerCount(), 0u);
    m->CurrencySaveData().AdjustMoney(5, false);
    // The record can still be used and changed in memory, 10 + 5 = 15, while the store stays at
    // the last balance saved before Dispose.
    EXPECT_EQ(m->CurrencySaveData().Money(), 15);
    EXPECT_EQ(Stored().Money(), 10);
    // A second manager reads the store afresh, so it starts from 10 and not from the 15 that the
    // first one still holds.
    CurrencySaveManager reloaded;
    EXPECT_EQ(reloaded.CurrencySaveData().Money(), 10);
}
