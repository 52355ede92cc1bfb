/*
 * Checks SaveStore, which keeps typed values and whole records under string keys in a JSON file in
 * the data folder. Single saves reach the file at once, while a SaveWriter holds its keys back
 * until Commit. Load answers with a default when it cannot deliver, and LoadInto reports a status
 * and leaves the record alone on failure. The later tests damage the file, store values of the
 * wrong type or plant links, and check that old content is kept aside and that saving still works.
 * Most of them look straight into the data folder as well as asking the store.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <limits>

#include <filesystem>

#include "StoreFixture.h"
#include "engine/services/Analytics.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveStore.h"

namespace Slurp::Test {
namespace {

using namespace Engine;
namespace fs = std::filesystem;

// VisitFields serves both saving and loading, and the quoted names are the keys in the stored
// JSON. Changing one would leave values already saved under the old name unread.
struct Wallet {
    int money = 0, gems = 0, tickets = 0;
    void VisitFields(FieldVisitor& v) {
        Field(v, "money", money);
        Field(v, "gems", gems);
        Field(v, "tickets", tickets);
    }
};

enum class Skin { First, Second, Third, Fourth };

struct Skins {
    Skin selected = Skin::Fourth;
    std::vector<Skin> opened{Skin::Fourth};
    void VisitFields(FieldVisitor& v) {
        Field(v, "selectedCharacterSkin", selected);
        Field(v, "openedCharacterSkins", opened);
    }
};

// A record whose "money" is text: a stored wallet does not fit it.
struct TextMoney {
    std::string money;
    void VisitFields(FieldVisitor& v) { Field(v, "money", money); }
};

using SaveStoreTest = StoreFixture;

TEST_F(SaveStoreTest, ValuesRoundTripThroughTheDefaultFileInTheDataFolder) {
    ASSERT_TRUE(SaveStore::Save("level", 7));
    ASSERT_TRUE(SaveStore::Save("volume", 0.25f));
    ASSERT_TRUE(SaveStore::Save("Enlarge-got", true));
    ASSERT_TRUE(SaveStore::Save("name", "Slime"));
    ASSERT_TRUE(SaveStore::Save("playerSaveData", Wallet{30, 2, 1}));
    Skins skins;
    skins.opened.push_back(Skin::Second);
    skins.selected = Skin::Second;
    ASSERT_TRUE(SaveStore::Save("skinSaveData", skins));

    Restart();  // nothing is cached: the next run reads the file
    EXPECT_TRUE(fs::exists(DataFile("save.json")));
    EXPECT_EQ(SaveStore::Load("level", 1), 7);
    EXPECT_EQ(SaveStore::Load("volume", 1.0f), 0.25f);
    EXPECT_EQ(SaveStore::Load("Enlarge-got", false), true);
    EXPECT_EQ(SaveStore::Load("name", ""), "Slime");
    // Starts at all zeros, so 30, 2 and 1 can only come from the file.
    Wallet w;
    ASSERT_TRUE(SaveStore::LoadInto("playerSaveData", w).Ok());
    EXPECT_EQ(w.money, 30);
    EXPECT_EQ(w.gems, 2);
    EXPECT_EQ(w.tickets, 1);
    Skins loaded;
    ASSERT_TRUE(SaveStore::LoadInto("skinSaveData", loaded).Ok());
    EXPECT_EQ(loaded.selected, Skin::Second);
    // The loaded list replaces the initial {Fourth}. Appending to it would give Fourth, Fourth,
    // Second.
    EXPECT_EQ(loaded.opened, (std::vector<Skin>{Skin::Fourth, Skin::Second}));
    EXPECT_EQ(SaveStore::Load("displayLevel", 12), 12);  // absent: the default, silently
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0u) << log.Dump();
}

// Each step makes the next failure reachable: no file at all, a file without the key, the key
// holding a string, and at last a record with one field of the wrong type.
TEST_F(SaveStoreTest, LoadIntoTellsMissingFileMissingKeyAndOtherFailuresApart) {
    Wallet w{5, 5, 5};
    SaveResult r = SaveStore::LoadInto("playerSaveData", w);
    EXPECT_EQ(r.status, SaveStatus::FileNotFound);
    EXPECT_NE(r.message.find(DataFile("save.json")), std::string::npos) << r.message;

    SaveStore::Save("level", 3);
    r = SaveStore::LoadInto("playerSaveData", w);
    EXPECT_EQ(r.status, SaveStatus::KeyNotFound);
    EXPECT_NE(r.message.find("playerSaveData"), std::string::npos) << r.message;

    SaveStore::Save("playerSaveData", "not a wallet");
    r = SaveStore::LoadInto("playerSaveData", w);
    EXPECT_EQ(r.status, SaveStatus::Failed);
    EXPECT_NE(r.message.find("holds a string, not a record"), std::string::npos) << r.message;

    SaveStore::Save("playerSaveData", Wallet{1, 2, 3});
    // The stored money is the number 1 and this record wants text, so the message has to name the
    // field and the text has to stay as it was.
    TextMoney t{"unchanged"};
    r = SaveStore::LoadInto("playerSaveData", t);
    EXPECT_EQ(r.status, SaveStatus::Failed);
    EXPECT_NE(r.message.find("field \"money\""), std::string::npos) << r.message;
    EXPECT_EQ(t.money, "unchanged");
    EXPECT_EQ(w.money, 5) << "a failed load leaves the record as it was";
}

TEST_F(SaveStoreTest, LoadingAStoredRecordKeepsFieldsItDoesNotHold) {
    // A hand-written file shows the stored layout: a format name, a version, and entries that each
    // carry a type and a value. It lacks gems and tickets, which keep 4 and 6, and holds "old",
    // which Wallet does not visit and which does no harm.
    WriteText(
        DataFile("save.json"),
        R"({"format":"slurp-save","version":1,"entries":{"playerSaveData":{"type":"record","value":{"money":9,"old":1}}}})");
    Wallet w{0, 4, 6};
    ASSERT_TRUE(SaveStore::LoadInto("playerSaveData", w).Ok());
    EXPECT_EQ(w.money, 9);
    EXPECT_EQ(w.gems, 4);
    EXPECT_EQ(w.tickets, 6);
}

TEST_F(SaveStoreTest, ALoadOfAnotherTypeLogsAndGivesTheDefault) {
    SaveStore::Save("level", "ten");
    EXPECT_EQ(SaveStore::Load("level", 1), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Key \"level\"")) << log.Dump();
    // Stored as the integer 2 and read as a float: this gives 2.0, not the default 0.5.
    SaveStore::Save("ratio", 2);
    EXPECT_EQ(SaveStore::Load("ratio", 0.5f), 2.0f) << "an integer reads as a real";
}

TEST_F(SaveStoreTest, WriterCommitsAllKeysAtOnceAndKeepsTheOthers) {
    // "level" is never given to the committing writer and must survive its commit; "Magnet" is,
    // and must go from 2 to 5.
    SaveStore::Save("level", 4);
    SaveStore::Save("Magnet", 2);
    {
        SaveWriter writer;
        writer.Write("item.hp", 12);
        writer.Write("Magnet", 5);
        writer.Write("playerSaveData", Wallet{1, 0, 0});
        EXPECT_EQ(SaveStore::Load("item.hp", 0), 0) << "nothing reaches the file before the commit";
        ASSERT_TRUE(writer.Commit());
    }
    EXPECT_EQ(SaveStore::Load("level", 0), 4);
    EXPECT_EQ(SaveStore::Load("Magnet", 0), 5);
    EXPECT_EQ(SaveStore::Load("item.hp", 0), 12);
    {
        // Going out of scope without Commit throws the pending 99 away, so "level" stays 4.
        SaveWriter dropped;
        dropped.Write("level", 99);
    }  // disposed without a commit
    EXPECT_EQ(SaveStore::Load("level", 0), 4);
}

TEST_F(SaveStoreTest, KeysAndTheFileCanBeDeleted) {
    EXPECT_FALSE(SaveStore::FileExists());
    SaveStore::Save("level", 4);
    SaveStore::Save("displayLevel", 4);
    EXPECT_TRUE(SaveStore::FileExists());
    EXPECT_TRUE(SaveStore::Exists("level"));
    EXPECT_TRUE(SaveStore::DeleteKey("level"));
    EXPECT_FALSE(SaveStore::Exists("level"));
    EXPECT_TRUE(SaveStore::Exists("displayLevel"));
    EXPECT_TRUE(SaveStore::DeleteFile());
    EXPECT_FALSE(SaveStore::FileExists());
    // LoadInto needs an int it can write to; the temporary unique_ptr supplies one that lives
    // until the statement ends. The status is FileNotFound rather than KeyNotFound because the
    // whole file has gone.
    EXPECT_EQ(SaveStore::LoadInto("displayLevel", *std::make_unique<int>()).status, SaveStatus::FileNotFound);
    EXPECT_TRUE(SaveStore::DeleteFile()) << "deleting a missing file is fine";
}

TEST_F(SaveStoreTest, SettingsNameAnotherFileInTheDataFolder) {
    // The name is taken relative to the data folder. Saving there must not create the default
    // file, which is what FileExists without settings looks for.
    SaveSettings other{"slot2.json"};
    SaveStore::Save("level", 9, other);
    EXPECT_TRUE(fs::exists(DataFile("slot2.json")));
    EXPECT_FALSE(SaveStore::FileExists());
    EXPECT_EQ(SaveStore::Load("level", 0, other), 9);
}

// One damaged file. The name becomes part of the test's name, so it must be unique and made of
// letters and digits. The text is written as a C string and so ends at its first zero byte. The
// reason is a piece of the warning expected in the log.
struct BadFile {
    const char* name;
    const char* text;
    const char* reason;
};

// StoreFixture already derives from testing::Test, so only the parameter interface is added;
// TestWithParam would bring in a second Test base.
class CorruptSaveTest : public StoreFixture, public ::testing::WithParamInterface<BadFile> {};

TEST_P(CorruptSaveTest, IsMovedAsideLoggedAndTheGameGoesOnWithAnEmptyStore) {
    const BadFile& bad = GetParam();
    WriteText(DataFile("save.json"), bad.text);
    Wallet w{3, 3, 3};
    // The first access finds the bad file and reports Failed, not FileNotFound, so a caller can
    // tell damage from a first launch.
    SaveResult r = SaveStore::LoadInto("playerSaveData", w);
    EXPECT_EQ(r.status, SaveStatus::Failed);
    EXPECT_EQ(w.money, 3);

    // Only the start of the new name is known, so the folder is searched for it. rfind with
    // position 0 matches at the beginning of the name only.
    std::string aside;
    for (auto& e : fs::directory_iterator(data))
        if (e.path().filename().string().rfind("save.json.corrupt-", 0) == 0) aside = e.path().string();
    ASSERT_FALSE(aside.empty()) << "the bad file is kept for inspection";
    EXPECT_EQ(ReadText(aside), bad.text);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"" + DataFile("save.json") + "\"")) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"" + aside + "\"")) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, bad.reason)) << log.Dump();

    // The bad file has been moved, not copied, so the same load now finds no file and the next
    // save begins a new one.
    EXPECT_EQ(SaveStore::LoadInto("playerSaveData", w).status, SaveStatus::FileNotFound);
    EXPECT_TRUE(SaveStore::Save("level", 2));
    EXPECT_EQ(SaveStore::Load("level", 0), 2);
    EXPECT_EQ(ReadText(aside), bad.text) << "never overwritten";
}

// The rows fail at different depths: text that does not parse, JSON of another kind, a version
// other than 1, an entry whose value contradicts its type, and a number beyond the range of a
// double (about 1.8e308). BadEntry damages "level" while the test asks for "playerSaveData", so
// one bad entry condemns the whole file.
INSTANTIATE_TEST_SUITE_P(
    Files, CorruptSaveTest,
    ::testing::Values(BadFile{"Garbage", "\x01\x02 not json", "not JSON"},
                      BadFile{"Truncated", R"({"format":"slurp-save","version":1,"entries":{"level":{"ty)", "not JSON"},
                      BadFile{"ForeignJson", R"({"highscore": 12})", "not a \"slurp-save\" file"},
                      BadFile{"NewerVersion", R"({"format":"slurp-save","version":2,"entries":{}})", "unsupported version 2"},
                      BadFile{"BadEntry", R"({"format":"slurp-save","version":1,"entries":{"level":{"type":"int","value":"x"}}})",
                              "key \"level\""},
                      BadFile{"Empty", "", "not JSON"},
                      BadFile{"HugeNumber",
                              R"({"format":"slurp-save","version":1,"entries":{"v":{"type":"float","value":1e3003}}})",
                              "number overflow"}),
    [](const ::testing::TestParamInfo<BadFile>& p) { return std::string(p.param.name); });

TEST_F(SaveStoreTest, ACorruptFileIsNotOverwrittenByASave) {
    WriteText(DataFile("save.json"), "{broken");
    // Here the save is the first access, with no load before it, so saving must itself look at the
    // existing file and move it aside before writing.
    EXPECT_TRUE(SaveStore::Save("level", 5));
    int asides = 0;
    // Each comparison adds 0 or 1. Exactly one aside is expected, since the save leaves nothing
    // more to move.
    for (auto& e : fs::directory_iterator(data)) asides += e.path().filename().string().rfind("save.json.corrupt-", 0) == 0;
    EXPECT_EQ(asides, 1);
    EXPECT_EQ(SaveStore::Load("level", 0), 5);
}

// A stored value of another type reads as the default, so the next save would replace it:
// the file is copied aside first. Numbers JSON cannot hold are never written.
TEST_F(SaveStoreTest, AValueOfAnotherTypeIsKeptAsideAndNonFiniteNumbersAreRefused) {
    SaveStore::Save("level", std::string("seven"));
    // The mismatch is noticed by this load, which makes the copy. Unlike a corrupt file, the
    // original stays in place and "level" can still be read as text at the end.
    EXPECT_EQ(SaveStore::Load("level", 1), 1);
    int copies = 0;
    for (auto& e : fs::directory_iterator(data))
        copies += e.path().filename().string().find(".unreadable-field-") != std::string::npos;
    EXPECT_EQ(copies, 1) << log.Dump();

    // JSON has no way to write infinity or NaN. Both saves return false and the key must not
    // appear at all.
    EXPECT_FALSE(SaveStore::Save("speed", std::numeric_limits<double>::infinity()));
    EXPECT_FALSE(SaveStore::Save("speed", std::nanf("")));
    EXPECT_TRUE(log.Contains(LogLevel::Error, "is not a finite number")) << log.Dump();
    EXPECT_FALSE(SaveStore::Exists("speed"));
    // Drops what is held in memory, so the next load has to parse the file again and would show
    // any damage the refused saves had done.
    SaveStore::ForgetCache();
    EXPECT_EQ(SaveStore::Load("level", std::string()), "seven") << "the file stays readable";
}

// A symbolic link in the data folder is never followed: the file it points at is neither
// read nor written (saves, preferences, analytics).
TEST_F(SaveStoreTest, SymbolicLinksInTheDataFolderAreNeverFollowed) {
    // The target lies in a temporary folder of its own, outside the data folder, and is written
    // afresh for each name.
    std::string outside = MakeTempFolder("outside") + "/target.txt";
    const std::string secret = "not the game's\n";
    for (const char* name : {"save.json", "prefs.json", "analytics.jsonl"}) {
        SCOPED_TRACE(name);
        { std::ofstream(outside) << secret; }
        fs::create_symlink(outside, DataFile(name));
        if (std::string(name) == "save.json") {
            int symlinkLevel = 0;
            EXPECT_EQ(SaveStore::LoadInto("level", symlinkLevel).status, SaveStatus::Failed);
            EXPECT_TRUE(log.Contains(LogLevel::Warning, "is a symbolic link")) << log.Dump();
            // The save replaces the link with an ordinary file. Writing through it would have
            // changed the target checked below.
            EXPECT_TRUE(SaveStore::Save("level", 4));
            EXPECT_FALSE(fs::is_symlink(DataFile(name)));
        } else if (std::string(name) == "prefs.json") {
            PreferenceStore::SetInt("Quality", 1);
            EXPECT_TRUE(PreferenceStore::Save());
        } else {
            FileAnalytics backend(DataFile(name));
            AnalyticsEvent e;
            e.name = "Stars";
            backend.Send(e);
        }
        EXPECT_EQ(ReadText(outside), secret) << "the link's target is untouched";
    }
}

TEST_F(SaveStoreTest, NoTemporaryFilesAreLeftBehind) {
    for (int i = 0; i < 20; ++i) SaveStore::Save("level", i);
    for (auto& e : fs::directory_iterator(data)) {
        // The lock file may stay; apart from it, twenty saves must leave only save.json.
        if (e.path().filename() != ".lock") {
            EXPECT_EQ(e.path().filename(), "save.json");
        }
    }
}

}  // namespace
}  // namespace Slurp::Test
