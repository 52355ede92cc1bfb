// The settings store over the preference store.
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "CoreTest.h"
#include "core/settings/Prefs.h"
#include "engine/storage/PreferenceStore.h"

using namespace Scripts::Core;
using namespace Scripts::Events;
using Slurp::Test::CoreTest;

namespace {
// One list for the four events, each tagged with its type, so a test can check order and number
// across settings as well as the value sent.
struct PrefsRecorder {
    std::vector<std::pair<PrefsEventType, float>> events;
    void Sound(float v) { events.push_back({PrefsEventType::OnSoundVolumeChanged, v}); }
    void Music(float v) { events.push_back({PrefsEventType::OnMusicVolumeChanged, v}); }
    void Vibration(float v) { events.push_back({PrefsEventType::OnVibrationChanged, v}); }
    void Joystick(float v) { events.push_back({PrefsEventType::OnDynamicJoystickChanged, v}); }
};

class PrefsTest : public CoreTest {
protected:
    // The handlers are bound to the address of rec, which is already built when this body runs
    // although it is declared last.
    PrefsTest() {
        PrefsEventBus::Subscribe(PrefsEventType::OnSoundVolumeChanged, {&rec, &PrefsRecorder::Sound});
        PrefsEventBus::Subscribe(PrefsEventType::OnMusicVolumeChanged, {&rec, &PrefsRecorder::Music});
        PrefsEventBus::Subscribe(PrefsEventType::OnVibrationChanged, {&rec, &PrefsRecorder::Vibration});
        PrefsEventBus::Subscribe(PrefsEventType::OnDynamicJoystickChanged, {&rec, &PrefsRecorder::Joystick});
    }
    // Reads the file itself and not the store's memory, so a value shows up only once it has been
    // flushed. A file that cannot be opened gives an empty string.
    std::string PrefsFileText() const {
        std::ifstream in(Engine::PreferenceStore::FilePath());
        std::stringstream ss;
        ss << in.rdbuf();
        return ss.str();
    }
    PrefsRecorder rec;
};
}  // namespace

TEST_F(PrefsTest, FreshInstallDefaults) {
    EXPECT_EQ(Prefs::GetSoundVolume(), 1.0f);
    EXPECT_EQ(Prefs::GetMusicVolume(), 1.0f);
    EXPECT_TRUE(Prefs::IsVibrationOn());
    EXPECT_TRUE(Prefs::IsDynamicJoystickOn());
}

TEST_F(PrefsTest, VolumesAreClampedStoredFlushedAndPublished) {
    struct Case {
        bool sound;
        float given;
        float stored;
    };
    // One value above the range, one below, one inside and one on the upper edge: 1.7 becomes 1,
    // -0.2 becomes 0, and 0.25 and 1 pass unchanged.
    const Case cases[] = {{true, 1.7f, 1.0f}, {false, -0.2f, 0.0f}, {true, 0.25f, 0.25f}, {false, 1.0f, 1.0f}};
    for (const Case& c : cases) {
        rec.events.clear();
        c.sound ? Prefs::SetSoundVolume(c.given) : Prefs::SetMusicVolume(c.given);
        EXPECT_EQ(c.sound ? Prefs::GetSoundVolume() : Prefs::GetMusicVolume(), c.stored) << c.given;
        ASSERT_EQ(rec.events.size(), 1u);
        EXPECT_EQ(rec.events[0].first, c.sound ? PrefsEventType::OnSoundVolumeChanged : PrefsEventType::OnMusicVolumeChanged);
        // Listeners get the clamped value, not the one given: 1.7 is published as 1.
        EXPECT_EQ(rec.events[0].second, c.stored);
    }
    EXPECT_NE(PrefsFileText().find("MusicVolume"), std::string::npos);  // on disk at once
}

// With no earlier read, the getter must return what the setter left and not the default, which is
// on.
TEST_F(PrefsTest, SwitchSetBeforeAnyReadIsSeenAndStoredAsInteger) {
    Prefs::SetVibration(false);
    EXPECT_FALSE(Prefs::IsVibrationOn());
    // The fallback of -1 tells a stored 0 from a key that was never written.
    EXPECT_EQ(Engine::PreferenceStore::GetInt(Prefs::Vibration, -1), 0);
    Prefs::SetDynamicJoystick(true);
    EXPECT_TRUE(Prefs::IsDynamicJoystickOn());
    ASSERT_EQ(rec.events.size(), 2u);
    EXPECT_EQ(rec.events[0], std::make_pair(PrefsEventType::OnVibrationChanged, 0.0f));
    EXPECT_EQ(rec.events[1], std::make_pair(PrefsEventType::OnDynamicJoystickChanged, 1.0f));
}

// Only a stored 1 means on, so 2 reads as off just like 0. The store is written before the first
// read because that read fills the cache.
TEST_F(PrefsTest, StoredValuesOtherThanOneReadOff) {
    Engine::PreferenceStore::SetInt(Prefs::Vibration, 2);
    Engine::PreferenceStore::SetInt(Prefs::DynamicJoystick, 0);
    EXPECT_FALSE(Prefs::IsVibrationOn());
    EXPECT_FALSE(Prefs::IsDynamicJoystickOn());
    // Cached: a later store change behind Prefs' back is not seen.
    Engine::PreferenceStore::SetInt(Prefs::Vibration, 1);
    EXPECT_FALSE(Prefs::IsVibrationOn());
}

// 1 and on are also the defaults, so not even the first call of each pair changes anything, yet
// all four publish.
TEST_F(PrefsTest, EverySetterPublishesEvenWithoutChange) {
    Prefs::SetSoundVolume(1.0f);
    Prefs::SetSoundVolume(1.0f);
    Prefs::SetVibration(true);
    Prefs::SetVibration(true);
    EXPECT_EQ(rec.events.size(), 4u);
}

TEST_F(PrefsTest, AVolumeThatIsNotANumberIsRefusedAndNeverReachesTheFile) {
    // A value that is neither the default nor an end of the range, so a bad input that was clamped
    // or reset to the default would show.
    Prefs::SetSoundVolume(0.5f);
    rec.events.clear();
    // The infinities are refused like NaN and not clamped to the nearest end, unlike finite values
    // out of range.
    const float bad[] = {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                         -std::numeric_limits<float>::infinity()};
    for (float v : bad) {
        Prefs::SetSoundVolume(v);
        Prefs::SetMusicVolume(v);
    }
    EXPECT_TRUE(rec.events.empty());
    EXPECT_EQ(Prefs::GetSoundVolume(), 0.5f);
    EXPECT_EQ(Prefs::GetMusicVolume(), 1.0f);
    // Three bad values through two setters, one warning each.
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 6u);
    std::string text = PrefsFileText();
    EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    EXPECT_EQ(text.find("inf"), std::string::npos) << text;
}

TEST_F(PrefsTest, DeleteAllRestoresEveryDefaultIncludingTheCachedSwitches) {
    Prefs::SetVibration(false);
    Prefs::SetDynamicJoystick(false);
    Prefs::SetMusicVolume(0);
    // Makes sure the switch really reads off first; otherwise the checks after DeleteAll could
    // pass on a default that was never left.
    ASSERT_FALSE(Prefs::IsVibrationOn());
    Prefs::DeleteAll();
    EXPECT_TRUE(Prefs::IsVibrationOn());
    EXPECT_TRUE(Prefs::IsDynamicJoystickOn());
    EXPECT_EQ(Prefs::GetMusicVolume(), 1.0f);
    EXPECT_EQ(PrefsFileText().find("Vibration"), std::string::npos) << "the file is empty too";
}
