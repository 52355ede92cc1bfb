// The skin record: first launch, opening order, refused selections, loading outcomes.
#include "core/CoreTest.h"
#include "engine/storage/SaveStore.h"
#include "shop/SkinSaveManager.h"

using Data::SkinSaveManager;
using Enums::CharacterSkin;
using Slurp::Test::CoreTest;

// Checks how the skin record is created, changed and stored. Constructing a SkinSaveManager
// performs the load, so a test that needs earlier content puts it in the store first. A missing
// file or key ends with the defaults written out, while an unreadable record leaves them in memory
// only. Later changes are made on the record in memory and saved with SaveData(), and a second
// manager shows what reached the store.
class SkinSaveTest : public CoreTest {};

TEST_F(SkinSaveTest, NewPlayerOwnsAndWearsTheFourthWrittenAfterAWarning) {
    SkinSaveManager manager;
    EXPECT_EQ(manager.SkinsSaveData().SelectedCharacterSkin(), CharacterSkin::Fourth);
    EXPECT_EQ(manager.SkinsSaveData().OpenedCharacterSkins(), (std::vector<CharacterSkin>{CharacterSkin::Fourth}));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "File not found: ")) << log.Dump();
    EXPECT_EQ(Enums::SkinTemplatePath(manager.SkinsSaveData().SelectedCharacterSkin()), "CharacterSkins/Slime_4");
    // Read into a separate object straight from the store, which shows that constructing the
    // manager wrote the defaults without a call to SaveData().
    Data::SkinsSave stored;
    EXPECT_TRUE(Engine::SaveStore::LoadInto(SkinSaveManager::SaveKey, stored).Ok());
}

TEST_F(SkinSaveTest, FileWithoutTheKeyWarnsAndWritesTheDefaults) {
    // What every first launch looks like: the wallet has just written the save file.
    Engine::SaveStore::Save("level", 3);
    SkinSaveManager manager;
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Key not found: ")) << log.Dump();
    // A save file without this key is a normal state, so it may warn but must not log an error.
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u) << log.Dump();
    Data::SkinsSave stored;
    EXPECT_TRUE(Engine::SaveStore::LoadInto(SkinSaveManager::SaveKey, stored).Ok());
}

TEST_F(SkinSaveTest, OpenedInOrderOfOpeningSelectionSurvivesAReload) {
    {
        SkinSaveManager manager;
        auto& record = manager.SkinsSaveData();
        record.OpenCharacterSkin(CharacterSkin::Second);
        record.OpenCharacterSkin(CharacterSkin::Eighth);
        // Has to follow the opening of Eighth, because selecting a skin that is not opened throws.
        record.SetSelectedCharacterSkin(CharacterSkin::Eighth);
        manager.SaveData();
    }
    SkinSaveManager again;
    // Fourth leads the list because the defaults already held it before Second and Eighth were
    // added.
    EXPECT_EQ(again.SkinsSaveData().OpenedCharacterSkins(),
              (std::vector<CharacterSkin>{CharacterSkin::Fourth, CharacterSkin::Second, CharacterSkin::Eighth}));
    EXPECT_EQ(again.SkinsSaveData().SelectedCharacterSkin(), CharacterSkin::Eighth);
}

TEST_F(SkinSaveTest, RefusedSelectionsAndDoubleOpeningsChangeNothing) {
    SkinSaveManager manager;
    auto& record = manager.SkinsSaveData();
    try {
        record.SetSelectedCharacterSkin(CharacterSkin::Eighth);
        // Reached only if nothing was thrown; an exception of another type is not caught below and
        // fails the test as well.
        FAIL() << "selecting a skin not opened";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "value");
    }
    EXPECT_EQ(record.SelectedCharacterSkin(), CharacterSkin::Fourth);
    try {
        record.OpenCharacterSkin(CharacterSkin::Fourth);
        FAIL() << "opening twice";
    } catch (const std::invalid_argument& e) {
        EXPECT_STREQ(e.what(), "skin");
    }
    // One entry is left, the default Fourth, so neither refused call added anything before it
    // threw.
    EXPECT_EQ(record.OpenedCharacterSkins().size(), 1u);
}

TEST_F(SkinSaveTest, UnreadableRecordLogsAnErrorAndWritesNothing) {
    Engine::SaveStore::Save(SkinSaveManager::SaveKey, "not a record");
    SkinSaveManager manager;
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "An error occurred: ")) << log.Dump();
    EXPECT_EQ(manager.SkinsSaveData().SelectedCharacterSkin(), CharacterSkin::Fourth);
    // The stored text is still there, so the defaults now in memory did not overwrite what could
    // not be read.
    EXPECT_EQ(Engine::SaveStore::Load<std::string>(SkinSaveManager::SaveKey, ""), "not a record");
}
