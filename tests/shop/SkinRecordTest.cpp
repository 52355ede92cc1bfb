// The skin record read from outside: checked and repaired when loaded, unknown names skipped
// one by one, and a record that cannot be read kept aside before anything writes over it.
#include <fstream>
#include <iterator>

#include "ShopFixture.h"
#include "engine/storage/SaveStore.h"

using Data::SkinSaveManager;
using Enums::CharacterSkin;
using Slurp::Test::ShopTest;

namespace {

// Stores a skin record written by hand: the selection and the opened list as names.
void Store(const std::string& selected, const std::vector<std::string>& opened) {
    Engine::SaveStore::SaveRecord(SkinSaveManager::SaveKey, [&](Engine::FieldVisitor& v) {
        std::string s = selected;
        std::vector<std::string> o = opened;
        Engine::Field(v, "selectedCharacterSkin", s);
        Engine::Field(v, "openedCharacterSkins", o);
    }, {});
}

std::string SaveText() {
    std::ifstream in(Engine::SaveStore::FilePath());
    return std::string(std::istreambuf_iterator<char>(in), {});
}

struct RepairCase {
    const char* name;
    std::string selected;
    std::vector<std::string> opened;
    CharacterSkin wornAfter;
    std::vector<CharacterSkin> openedAfter;
    const char* warning;
    bool keptAside;  // the stored record is kept under a new key
};

class SkinRecordRepair : public ShopTest, public ::testing::WithParamInterface<RepairCase> {};

}  // namespace

TEST_P(SkinRecordRepair, IsCheckedRepairedWithAWarningAndSaved) {
    const RepairCase& c = GetParam();
    Store(c.selected, c.opened);
    {
        SkinSaveManager manager;
        EXPECT_EQ(manager.SkinsSaveData().SelectedCharacterSkin(), c.wornAfter);
        EXPECT_EQ(manager.SkinsSaveData().OpenedCharacterSkins(), c.openedAfter);
        EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, c.warning)) << log.Dump();
        EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u) << log.Dump();
    }
    SkinSaveManager reloaded;  // the repair was saved: a second load is clean
    EXPECT_EQ(reloaded.SkinsSaveData().SelectedCharacterSkin(), c.wornAfter);
    EXPECT_EQ(reloaded.SkinsSaveData().OpenedCharacterSkins(), c.openedAfter);
    EXPECT_EQ(SaveText().find("skinSaveData.unreadable-") != std::string::npos, c.keptAside) << SaveText();
}

INSTANTIATE_TEST_SUITE_P(
    Records, SkinRecordRepair,
    ::testing::Values(
        RepairCase{"Duplicates", "Second", {"Fourth", "Second", "Fourth", "Second"}, CharacterSkin::Second,
                   {CharacterSkin::Fourth, CharacterSkin::Second}, "Fourth was opened twice", false},
        RepairCase{"EmptyList", "Fourth", {}, CharacterSkin::Fourth, {CharacterSkin::Fourth}, "no skin was opened", false},
        RepairCase{"UnownedSelection", "Eighth", {"Second", "Fourth"}, CharacterSkin::Second,
                   {CharacterSkin::Second, CharacterSkin::Fourth}, "Eighth, not opened, was selected", false},
        RepairCase{"UnknownNames", "Ninth", {"Fourth", "Ninth", "Sixth", "sixth"}, CharacterSkin::Fourth,
                   {CharacterSkin::Fourth, CharacterSkin::Sixth}, "no skin is named \"Ninth\"", true}),
    [](const ::testing::TestParamInfo<RepairCase>& p) { return std::string(p.param.name); });

TEST_F(ShopTest, AnUnreadableSkinRecordIsKeptAsideBeforeTheFirstSave) {
    Engine::SaveStore::Save(SkinSaveManager::SaveKey, 42);  // not a record
    SkinSaveManager manager;
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "An error occurred: ")) << log.Dump();
    EXPECT_EQ(Engine::SaveStore::Load(SkinSaveManager::SaveKey, 0), 42) << "nothing written at load";
    manager.SkinsSaveData().OpenCharacterSkin(CharacterSkin::Second);
    manager.SaveData();
    manager.SaveData();
    Data::SkinsSave stored;
    ASSERT_TRUE(Engine::SaveStore::LoadInto(SkinSaveManager::SaveKey, stored).Ok());
    EXPECT_TRUE(stored.IsOpened(CharacterSkin::Second));
    std::string text = SaveText();
    size_t aside = text.find("\"skinSaveData.unreadable-");
    ASSERT_NE(aside, std::string::npos) << text;
    EXPECT_EQ(text.find("\"skinSaveData.unreadable-", aside + 1), std::string::npos) << "kept once";
    EXPECT_NE(text.find("42", aside), std::string::npos) << text;
}
