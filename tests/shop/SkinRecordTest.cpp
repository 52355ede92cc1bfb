// The skin record read from outside: checked and repaired when loaded, unknown names skipped
// one by one, and a record that cannot be read kept aside before anything writes over it.
#include <filesystem>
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
    Engine::SaveStore::SaveRecord(SkinSaveManager::SaveKey,
                                  [&](Engine::FieldVisitor& v) {
                                      std::string s = selected;
                                      std::vector<std::string> o = opened;
                                      Engine::Field(v, "selectedCharacterSkin", s);
                                      Engine::Field(v, "openedCharacterSkins", o);
                                  },
                                  {});
}

std::string SaveText() {
    Engine::SaveStore::Flush();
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
    bool keptAside;  // the save file is copied aside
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
    int copies = 0;
    for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(Engine::SaveStore::FilePath()).parent_path()))
        copies += e.path().filename().string().rfind("save.json.unknown-skins", 0) == 0;
    EXPECT_EQ(copies, c.keptAside ? 1 : 0) << "a copy of the file only when names were skipped";
}

INSTANTIATE_TEST_SUITE_P(
    Records, SkinRecordRepair,
    ::testing::Values(RepairCase{"Duplicates",
                                 "Second",
                                 {"Fourth", "Second", "Fourth", "Second"},
                                 CharacterSkin::Second,
                                 {CharacterSkin::Fourth, CharacterSkin::Second},
                                 "Fourth was opened twice",
                                 false},
                      RepairCase{
                          "EmptyList", "Fourth", {}, CharacterSkin::Fourth, {CharacterSkin::Fourth}, "no skin was opened", false},
                      RepairCase{"UnownedSelection",
                                 "Eighth",
                                 {"Second", "Fourth"},
                                 CharacterSkin::Second,
                                 {CharacterSkin::Second, CharacterSkin::Fourth},
                                 "Eighth, not opened, was selected",
                                 false},
                      RepairCase{"UnknownNames",
                                 "Ninth",
                                 {"Fourth", "Ninth", "Sixth", "sixth"},
                                 CharacterSkin::Fourth,
                                 {CharacterSkin::Fourth, CharacterSkin::Sixth},
                                 "no skin is named \"Ninth\"",
                                 true}),
    [](const ::testing::TestParamInfo<RepairCase>& p) { return std::string(p.param.name); });

// A record of the wrong shape: the store copies the file aside, the parts that read well stay
// and are made to hold together (a selection without its list is not worn), nothing is written
// until the shop changes something.
TEST_F(ShopTest, AnUnreadableSkinRecordIsCopiedAsideAndWhatWasReadIsRepaired) {
    Engine::SaveStore::SaveRecord(SkinSaveManager::SaveKey,
                                  [](Engine::FieldVisitor& v) {
                                      std::string selected = "Second";
                                      int opened = 5;  // not a list
                                      Engine::Field(v, "selectedCharacterSkin", selected);
                                      Engine::Field(v, "openedCharacterSkins", opened);
                                  },
                                  {});
    Engine::SaveStore::Flush();
    SkinSaveManager manager;
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "An error occurred: ")) << log.Dump();
    EXPECT_EQ(manager.SkinsSaveData().SelectedCharacterSkin(), CharacterSkin::Fourth);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Second, not opened, was selected")) << log.Dump();
    Engine::SaveStore::Flush();
    EXPECT_NE(SaveText().find("\"openedCharacterSkins\": 5"), std::string::npos) << "nothing written at load\n" << SaveText();
    int copies = 0;
    for (auto& e : std::filesystem::directory_iterator(std::filesystem::path(Engine::SaveStore::FilePath()).parent_path()))
        copies += e.path().filename().string().rfind("save.json.unreadable", 0) == 0;
    EXPECT_EQ(copies, 1);
}
