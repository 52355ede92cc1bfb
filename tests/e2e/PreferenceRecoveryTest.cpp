// Preference values the game cannot use (another type, out of range) are each one warning
// naming the key; the game uses the default, and the file is copied aside before a save can
// replace what the player had.
#include <filesystem>
#include <fstream>

#include "../screens/GameSceneFixture.h"
#include "core/settings/Prefs.h"
#include "engine/storage/DataFolder.h"
#include "engine/storage/PreferenceStore.h"
#include "screens/QualityManager.h"

using Slurp::Test::GameSceneTest;

namespace {

using PreferenceRecoveryTest = GameSceneTest;

TEST_F(PreferenceRecoveryTest, EveryUnusableValueIsOneLineAndTheFileIsKeptAside) {
    const std::string file = Engine::DataFolder::File("prefs.json");
    std::ofstream(file) << R"({"format": "slurp-prefs", "version": 1, "entries": {
        "SoundVolume": {"type": "string", "value": "loud"},
        "MusicVolume": {"type": "float", "value": 7.5},
        "Vibration": {"type": "int", "value": 2},
        "DynamicJoystick": {"type": "string", "value": "yes"},
        "Quality": {"type": "int", "value": 9}}})";
    ASSERT_TRUE(Boot()) << log.Dump();
    EXPECT_FLOAT_EQ(CoreTemplate::Scripts::Core::Prefs::GetSoundVolume(), 1.0f);
    EXPECT_FLOAT_EQ(CoreTemplate::Scripts::Core::Prefs::GetMusicVolume(), 1.0f);
    Core::QualityManager::StoredQuality();
    EXPECT_FALSE(CoreTemplate::Scripts::Core::Prefs::IsVibrationOn()) << "a value other than 1 reads as off";
    for (const char* key : {"SoundVolume", "MusicVolume", "Vibration", "DynamicJoystick", "Quality"}) {
        SCOPED_TRACE(key);
        size_t lines = 0;
        for (const auto& l : log.Lines())
            if (l.text.find(std::string("Preference \"") + key + "\"") != std::string::npos) ++lines;
        EXPECT_EQ(lines, 1u) << log.Dump();
    }
    bool kept = false;
    for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(file).parent_path()))
        kept = kept || e.path().filename().string().rfind("prefs.json.unusable-value-", 0) == 0;
    EXPECT_TRUE(kept) << "the player's file is kept aside";
}

}  // namespace
