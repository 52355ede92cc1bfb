// Haptics gate, the rising swallow pitch, particles switching themselves off, debug keys.
#include <string>
#include <vector>

#include "GameplayFixture.h"
#include "core/audio/AudioManager.h"
#include "core/events/EventBuses.h"
#include "core/settings/Prefs.h"
#include "engine/assets/Resources.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/input/ScriptedInput.h"
#include "engine/render/ParticleSystem.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/storage/SaveStore.h"
#include "gameplay/debug/Debug.h"
#include "gameplay/haptics/Haptics.h"
#include "gameplay/haptics/ParticleAutoDisable.h"
#include "gameplay/haptics/PitchController.h"
#include "gameplay/player/Player.h"
#include "hud/boosters/MagnetButton.h"

using namespace Gameplay;
using Engine::HapticPreset;
using Scripts::Core::Prefs;
using Slurp::Test::CoreTest;
using Slurp::Test::GameplayTest;

// Works on recorded pulses instead of a device: the memory backend keeps each pulse that gets
// through, and the tests compare that list with what they asked for.
class HapticsTest : public CoreTest {
protected:
    // The reset gives each test a clock with no earlier pulse on it, so its first pulse cannot
    // fall into a window left by another test.
    HapticsTest() : played(Engine::HapticsService::UseMemoryBackend()) { Haptics::ResetClock(); }
    // Plays `calls` (preset, cooldown, seconds after the previous call) and returns what sounded.
    std::vector<HapticPreset> Run(std::initializer_list<std::tuple<HapticPreset, bool, float>> calls) {
        // Only the record is cleared here, not the haptics clock. A test that wants independent
        // runs has to call ResetClock between them, otherwise the last pulse of one run can hold
        // back the first of the next.
        played.played.clear();
        Step(1);
        for (auto [preset, cooldown, after] : calls) {
            // Adding 0.5 before the cast rounds to the nearest whole frame: 0.1 s gives 2 frames
            // of 0.05 s and 0.25 s gives 5. A gap of 0 steps nothing, so the call lands in the
            // current frame.
            if (after > 0) Step(static_cast<int>(after / 0.05f + 0.5f), 0.05f);
            Haptics::PlayHaptic(preset, cooldown);
        }
        return played.played;
    }
    Engine::MemoryHaptics& played;
};

TEST_F(HapticsTest, CooldownHoldsBackOnlyPulsesAskedWithIt) {
    using V = std::vector<HapticPreset>;
    const auto L = HapticPreset::LightImpact, H = HapticPreset::HeavyImpact;
    // Together with the next run this brackets the window: a second pulse is dropped after 0.1 s
    // and plays after 0.25 s.
    EXPECT_EQ(Run({{L, true, 0}, {L, true, 0.1f}}), (V{L}));
    Haptics::ResetClock();
    EXPECT_EQ(Run({{L, true, 0}, {L, true, 0.25f}}), (V{L, L}));
    Haptics::ResetClock();
    EXPECT_EQ(Run({{L, true, 0}, {H, false, 0.05f}}), (V{L, H}));
    Haptics::ResetClock();
    // A pulse asked without the cooldown still opens the window, so the light one 0.1 s later is
    // held back.
    EXPECT_EQ(Run({{H, false, 0}, {L, true, 0.1f}}), (V{H}));
}

TEST_F(HapticsTest, VibrationOffPlaysNothingAndStartsNoWindow) {
    Prefs::SetVibration(false);
    EXPECT_TRUE(Run({{HapticPreset::LightImpact, true, 0}, {HapticPreset::HeavyImpact, false, 0.05f}}).empty());
    EXPECT_EQ(Haptics::LastHapticTime(), -1.0);
    Prefs::SetVibration(true);
    // The clock is deliberately not reset here. Had the muted pulses started a window, this one,
    // less than 0.1 s after the heavy call, would be swallowed and the size would be 0.
    EXPECT_EQ(Run({{HapticPreset::LightImpact, true, 0.05f}}).size(), 1u);
}

class PitchTest : public GameplayTest {
protected:
    void SetUp() override {
        BuildScene();
        // The slime's own controller, with a short clip (0.11 s) so that swallows 0.2 s apart
        // never overlap.
        pitch = PitchController::I();
        source = pitch->audioSource.Get();
        ASSERT_NE(source, nullptr);
        source->SetClip(Engine::Resources::Load<Engine::AudioClip>("Sounds/Blop1"));
    }
    // Returns the pitch step of each swallow that sounded, letting `apart` seconds pass after
    // every one.
    std::vector<int> Swallows(int count, float apart) {
        std::vector<int> steps;
        for (int i = 0; i < count; ++i) {
            const int before = pitch->CurrentIteration();
            pitch->PlaySoundWithPitch();
            // Pitch is turned back into a step number, so 1.3 becomes 3. Rounding matters because
            // the float quotient can land just under the whole number, and a plain cast would then
            // give 2.
            if (pitch->CurrentIteration() != before || source->IsPlaying())
                steps.push_back(static_cast<int>(std::lround((source->Pitch() - 1.0f) / 0.1f)));
            Step(static_cast<int>(apart / 0.05f + 0.5f), 0.05f);
        }
        return steps;
    }
    Engine::AudioSource* source = nullptr;
    PitchController* pitch = nullptr;
};

TEST_F(PitchTest, EightSwallowsClimbSevenStepsAndStartOver) {
    // The steps run from pitch 1.0 to 1.6, and the eighth swallow is back at 1.0.
    EXPECT_EQ(Swallows(8, 0.2f), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 0}));
}

TEST_F(PitchTest, SkippedSwallowsDoNotAdvanceTheStreak) {
    pitch->PlaySoundWithPitch();
    EXPECT_EQ(pitch->CurrentIteration(), 1);
    pitch->PlaySoundWithPitch();  // still playing and within the cooldown
    EXPECT_EQ(pitch->CurrentIteration(), 1);
    Prefs::SetSoundVolume(0.0f);
    // Half a second outlasts both the 0.11 s clip and the 0.2 s spacing at which swallows are
    // accepted, which leaves the zero volume as the only reason for the skip.
    Step(10, 0.05f);
    pitch->PlaySoundWithPitch();
    EXPECT_EQ(pitch->CurrentIteration(), 1) << "sound off";
}

class EffectsTest : public GameplayTest {
protected:
    void SetUp() override { BuildScene(); }
};

TEST_F(EffectsTest, FinishedParticlesSwitchTheirObjectOff) {
    Engine::GameObject* vfx = Slime()->levelUpVfx.Get();
    Slime()->AddExperience(50.0f);
    EXPECT_TRUE(vfx->activeSelf());
    // 120 frames of 0.05 s give the effect 6 seconds to play out.
    Step(120, 0.05f);
    EXPECT_FALSE(vfx->activeSelf());
    Slime()->AddExperience(70.0f);  // shown again for the next level
    EXPECT_TRUE(vfx->activeSelf());
    // No frame has run since the level-up, so there may be no particle yet. Adding the playing
    // flag as 0 or 1 accepts an effect that has only just started.
    EXPECT_GT(
        vfx->GetComponent<Engine::ParticleSystem>()->ParticleCount() + vfx->GetComponent<Engine::ParticleSystem>()->IsPlaying(),
        0);
}

TEST_F(EffectsTest, MKeyRunsTheMagnetWithoutABooster) {
    ASSERT_NE(Engine::FindObjectOfType<Core::Debug>(), nullptr) << "the slime template carries the keys";
    Engine::Application::SetDebugBuild(true);  // as --debug does
    Engine::ScriptedInput::KeyPress("m");
    Step(1);
    EXPECT_TRUE(UI::MagnetButton::Active());
    EXPECT_TRUE(Slime()->magnet->activeSelf());
}

// The flag has one home: whoever starts or ends a pull, a listener of the magnet events that asks
// the flag gets the answer the event announces.
std::vector<std::string>* g_magnetSeen = nullptr;
// The flag is read while the event is being delivered, since a check after the frame would miss a
// flag that changes too late. Both handlers write through g_magnetSeen unchecked, so it must be
// set for as long as they are subscribed.
void SeeMagnetStarted() { g_magnetSeen->push_back(std::string("started:") + (UI::MagnetButton::Active() ? "on" : "off")); }
void SeeMagnetFinished() { g_magnetSeen->push_back(std::string("finished:") + (UI::MagnetButton::Active() ? "on" : "off")); }

TEST_F(EffectsTest, MagnetEventsAndTheFlagNeverPart) {
    using Scripts::Events::LevelEventBus;
    using Scripts::Events::LevelEventType;
    std::vector<std::string> seen;
    g_magnetSeen = &seen;
    LevelEventBus::Subscribe(LevelEventType::MagnetStarted, {&SeeMagnetStarted});
    LevelEventBus::Subscribe(LevelEventType::MagnetFinished, {&SeeMagnetFinished});
    Engine::Application::SetDebugBuild(true);
    Engine::ScriptedInput::KeyPress("m");  // the desktop key starts a pull
    Step(1);
    LevelEventBus::Publish(LevelEventType::TargetsCompleted);  // the slime ends it on a win
    Step(1);
    // Handlers come off before the pointer is cleared and `seen` goes out of scope, so a later
    // publish cannot write through a dead pointer.
    LevelEventBus::Unsubscribe(LevelEventType::MagnetStarted, {&SeeMagnetStarted});
    LevelEventBus::Unsubscribe(LevelEventType::MagnetFinished, {&SeeMagnetFinished});
    g_magnetSeen = nullptr;
    // Comparing the whole list also catches an event published twice or in the wrong order.
    EXPECT_EQ(seen, (std::vector<std::string>{"started:on", "finished:off"}));
    EXPECT_FALSE(UI::MagnetButton::Active());
    EXPECT_FALSE(Slime()->magnet->activeSelf());
}

// The wipe itself (through a scene reload) is tested with the whole game in the screens suite.
TEST_F(EffectsTest, DebugKeysDoNothingWithoutDebugTools) {
    // Set explicitly because the switch is static and other tests here turn it on.
    Engine::Application::SetDebugBuild(false);
    // Both stored values differ from the fallbacks passed to the reads below, so a wipe would show
    // up as 1 instead of 7 and 1 instead of 0.
    Engine::SaveStore::Save("level", 7);
    Engine::PreferenceStore::SetInt("Vibration", 0);
    Engine::ScriptedInput::KeyPress("r");
    Step(1);
    Engine::ScriptedInput::KeyPress("m");
    Step(1);
    EXPECT_EQ(Engine::SaveStore::Load("level", 1), 7);
    EXPECT_EQ(Engine::PreferenceStore::GetInt("Vibration", 1), 0);
    EXPECT_FALSE(UI::MagnetButton::Active());
}
