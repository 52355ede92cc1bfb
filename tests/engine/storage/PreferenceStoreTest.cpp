/*
 * Checks typed preferences held by the static PreferenceStore. Each test starts a fresh engine
 * over an empty temporary data folder. A set stays in memory until Save, or the engine's shutdown,
 * writes prefs.json. Restart ends one run and begins another over the same folder, so reads after
 * it show what was really stored.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "StoreFixture.h"
#include "engine/storage/PreferenceStore.h"

namespace Slurp::Test {
namespace {

using namespace Engine;
namespace fs = std::filesystem;

using PreferenceStoreTest = StoreFixture;

TEST_F(PreferenceStoreTest, AFreshInstallReadsEveryDefault) {
    EXPECT_EQ(PreferenceStore::GetFloat("SoundVolume", 1.0f), 1.0f);
    EXPECT_EQ(PreferenceStore::GetFloat("MusicVolume", 1.0f), 1.0f);
    EXPECT_EQ(PreferenceStore::GetInt("Vibration", 1), 1);
    EXPECT_EQ(PreferenceStore::GetInt("Quality"), 0);
    EXPECT_EQ(PreferenceStore::GetString("Name", "none"), "none");
    EXPECT_FALSE(PreferenceStore::HasKey("QualityTestDone"));
    EXPECT_FALSE(fs::exists(DataFile("prefs.json"))) << "reading writes nothing";
    EXPECT_EQ(log.Lines().size(), 0u) << log.Dump();
}

TEST_F(PreferenceStoreTest, SavedValuesSurviveTheNextLaunch) {
    // Each stored value differs from the default offered when it is read back (0 against 1.0f, 0
    // against 1), so a lost value cannot pass for a saved one.
    PreferenceStore::SetFloat("SoundVolume", 0.0f);
    PreferenceStore::SetInt("Vibration", 0);
    PreferenceStore::SetString("Lang", "fr");
    PreferenceStore::SetInt("QualityTestDone", 1);
    ASSERT_TRUE(PreferenceStore::Save());
    Restart();
    EXPECT_EQ(PreferenceStore::GetFloat("SoundVolume", 1.0f), 0.0f);
    EXPECT_EQ(PreferenceStore::GetInt("Vibration", 1), 0);
    EXPECT_EQ(PreferenceStore::GetString("Lang"), "fr");
    EXPECT_TRUE(PreferenceStore::HasKey("QualityTestDone"));
}

TEST_F(PreferenceStoreTest, UnsavedChangesAreFlushedAtShutdown) {
    PreferenceStore::SetInt("Quality", 2);
    EXPECT_FALSE(fs::exists(DataFile("prefs.json")));
    // No Save is called: tearing the old runtime down inside Restart has to write the file.
    Restart();
    EXPECT_EQ(PreferenceStore::GetInt("Quality", 3), 2);
}

TEST_F(PreferenceStoreTest, AKeyReadAsAnotherTypeGivesTheDefault) {
    PreferenceStore::SetFloat("Vibration", 1.0f);
    // The stored 1.0 is whole, yet it is not converted: the type must match, so the read gives 7.
    EXPECT_EQ(PreferenceStore::GetInt("Vibration", 7), 7);
    PreferenceStore::SetInt("Vibration", 2);
    EXPECT_EQ(PreferenceStore::GetInt("Vibration", 7), 2) << "a set replaces the type too";
}

TEST_F(PreferenceStoreTest, DeleteKeyAndDeleteAll) {
    PreferenceStore::SetInt("a", 1);
    PreferenceStore::SetInt("b", 2);
    PreferenceStore::DeleteKey("a");
    EXPECT_FALSE(PreferenceStore::HasKey("a"));
    EXPECT_TRUE(PreferenceStore::HasKey("b"));
    PreferenceStore::Save();
    PreferenceStore::DeleteAll();
    EXPECT_FALSE(PreferenceStore::HasKey("b"));
    // The first Save put "b" on disk, so the emptied set must be written too.
    PreferenceStore::Save();
    Restart();
    EXPECT_FALSE(PreferenceStore::HasKey("b"));
    EXPECT_EQ(PreferenceStore::GetInt("b", -1), -1);
}

TEST_F(PreferenceStoreTest, ACorruptFileIsMovedAsideAndDefaultsApply) {
    // The engine is already running here, so the broken text is only met by the first read below.
    WriteText(DataFile("prefs.json"), "[1, 2");
    EXPECT_EQ(PreferenceStore::GetInt("Vibration", 1), 1);
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "\"" + DataFile("prefs.json") + "\"")) << log.Dump();
    EXPECT_TRUE(log.Contains(LogLevel::Warning, "prefs.json.corrupt-")) << log.Dump();
    PreferenceStore::SetInt("Vibration", 0);
    ASSERT_TRUE(PreferenceStore::Save());
    Restart();
    EXPECT_EQ(PreferenceStore::GetInt("Vibration", 1), 0);
}

}  // namespace
}  // namespace Slurp::Test
