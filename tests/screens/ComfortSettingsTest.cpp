// The language and comfort settings in the booted game: chosen on the settings' pages as a
// player would, stored, and shown at once.
#include <gtest/gtest.h>

#include "GameSceneFixture.h"
#include "core/settings/Comfort.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/storage/PreferenceStore.h"
#include "engine/text/Strings.h"
#include "engine/tween/ReducedMotion.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"
#include "gameplay/joysticks/MyDynamicJoystick.h"
#include "gameplay/player/Player.h"
#include "screens/ChoiceButton.h"
#include "screens/ComfortPage.h"
#include "screens/LanguageButton.h"
#include "screens/SettingsPages.h"
#include "screens/StartControl.h"

namespace Slurp::Test {
namespace {

using Scripts::Core::Comfort;
using Scripts::Core::JoystickKind;
using Scripts::Core::Prefs;

// Fixture for tests that change a setting by a tap, a setter or a raw stored value, then look for
// the result in up to three places: what Comfort returns, the engine's own static state (text
// scale, stick scale, reduced motion, language) and the preference store. Checking them separately
// matters, as one can be right while another lags behind.
class ComfortSettingsTest : public GameSceneTest {
protected:
    // Needs a booted game, since it goes through Main(). The 0.6 simulated seconds let the pop-up
    // open before its pages are looked up and tapped.
    UI::SettingsPages* OpenSettings() {
        Main()->OpenSettings();
        StepSeconds(0.6f);
        return Find<UI::SettingsPages>();
    }
    // Searches inactive objects too and returns the first pill whose code matches exactly, or null
    // when no pill has that code.
    static UI::LanguageButton* LanguagePill(const std::string& code) {
        for (auto* b : Engine::FindObjectsOfType<UI::LanguageButton>(true))
            if (b->code == code) return b;
        return nullptr;
    }
};

TEST_F(ComfortSettingsTest, ALanguageChosenInTheSettingsShowsAtOnceAndIsStored) {
    ASSERT_TRUE(Boot()) << log.Dump();
    EXPECT_EQ(Main()->levelText->Text(), "Level 1");
    auto* pages = OpenSettings();
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->languageName->Text(), "English");
    TapOn(pages->languageButton.Get());
    ASSERT_TRUE(pages->languagePage->activeInHierarchy());
    auto* ja = LanguagePill("ja");
    ASSERT_NE(ja, nullptr);
    EXPECT_FALSE(ja->chosen->activeSelf());
    TapOn(ja);
    EXPECT_TRUE(ja->chosen->activeSelf());
    EXPECT_EQ(Engine::Strings::Language(), "ja");
    EXPECT_EQ(Main()->levelText->Text(), "レベル 1") << "the screen behind follows too";
    EXPECT_EQ(pages->languageName->Text(), "日本語");
    EXPECT_EQ(Engine::PreferenceStore::GetString(Comfort::Language), "ja");

    // Next launch: the stored choice wins over the system's locales; --lang wins over both
    // and is not stored.
    Engine::Strings::Reset();
    // An empty first argument stands for a launch without --lang. The strings were reset just
    // before, so "ja" here can only come from the store, not from the earlier tap.
    Comfort::StartLanguage("", {"de_DE"});
    EXPECT_EQ(Engine::Strings::Language(), "ja");
    Comfort::StartLanguage("fr", {"de_DE"});
    EXPECT_EQ(Engine::Strings::Language(), "fr");
    EXPECT_EQ(Engine::PreferenceStore::GetString(Comfort::Language), "ja");
    // A stored code the game does not know is told and ignored.
    Engine::PreferenceStore::SetString(Comfort::Language, "xx-YY");
    // With the stored code rejected, the choice falls through to the system's locales, where
    // "de_DE" resolves to the language "de".
    Comfort::StartLanguage("", {"de_DE"});
    EXPECT_EQ(Engine::Strings::Language(), "de");
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"Language\""));
}

TEST_F(ComfortSettingsTest, TheComfortPageStoresEachChoiceAndTheGameFollows) {
    ASSERT_TRUE(Boot()) << log.Dump();
    auto* pages = OpenSettings();
    TapOn(pages->comfortButton.Get());
    auto* page = Find<UI::ComfortPage>();
    ASSERT_TRUE(IsOpen(page));
    // Joystick: dynamic (the stored default) -> floating -> fixed.
    EXPECT_EQ(page->joystickKind->Index(), static_cast<int>(JoystickKind::Dynamic));
    TapOn(page->joystickKind.Get());
    EXPECT_EQ(Comfort::GetJoystickKind(), JoystickKind::Floating);
    EXPECT_FALSE(Prefs::IsDynamicJoystickOn()) << "the dynamic switch follows the kind";
    TapOn(page->joystickKind.Get());
    EXPECT_EQ(Comfort::GetJoystickKind(), JoystickKind::Fixed);
    auto* sticks = Find<Gameplay::MyDynamicJoystick>();
    ASSERT_TRUE(sticks && sticks->Joystick());
    // There is no separate object for the fixed kind: it is the floating joystick with its centre
    // held in place.
    EXPECT_EQ(sticks->Joystick(), sticks->floatingJoystick.Get());
    EXPECT_TRUE(sticks->floatingJoystick->FixedCentre());
    // Size, sensitivity and text size step through their choices, shown in the language's form.
    TapOn(page->joystickSize.Get());
    // One tap goes from 100 to 125 percent, and the engine receives it as a factor: 125 / 100 =
    // 1.25.
    EXPECT_EQ(Comfort::GetJoystickSize(), 125);
    EXPECT_FLOAT_EQ(Engine::Joystick::SizeScale(), 1.25f);
    TapOn(page->sensitivity.Get());
    EXPECT_EQ(Comfort::GetSensitivity(), 150);
    EXPECT_EQ(page->sensitivity->valueText->Text(), "150%");
    Engine::Label* hint = nullptr;
    // Looks the label up by its string key, so the search does not depend on the language. Only
    // active labels count, which means the main screen must still be active behind the pop-up.
    for (auto* l : Engine::FindObjectsOfType<Engine::Label>(false))
        if (l->Key() == "main.hint") hint = l;
    ASSERT_NE(hint, nullptr);
    const int before = hint->ResolvedFontSize();
    TapOn(page->textSize.Get());
    EXPECT_EQ(Comfort::GetTextSize(), 125);
    // The new size is compared with the one read before the tap, after two frames in which the
    // label can take up the new scale.
    Step(2);
    EXPECT_GT(hint->ResolvedFontSize(), before) << "text is bigger";
    // The switches.
    TapOn(page->reducedMotion.Get());
    EXPECT_TRUE(Comfort::IsReducedMotion());
    EXPECT_TRUE(Engine::ReducedMotion::On());
    TapOn(page->relaxedMode.Get());
    EXPECT_TRUE(Comfort::IsRelaxedMode());
    TapOn(page->leftHanded.Get());
    EXPECT_TRUE(Comfort::IsLeftHanded());
    // Stored: what a fresh read of the file says.
    EXPECT_EQ(Engine::PreferenceStore::GetInt(Comfort::JoystickKindKey), 1);
    // Two taps from Dynamic ended on Fixed, which is stored as 1; the text size is stored as the
    // plain percentage and a switch as 0 or 1.
    EXPECT_EQ(Engine::PreferenceStore::GetInt(Comfort::TextSize), 125);
    EXPECT_EQ(Engine::PreferenceStore::GetInt(Comfort::RelaxedMode), 1);
    // Back returns to the switches; reopening the pop-up starts there too.
    TapOn(pages->comfortBack.Get());
    EXPECT_FALSE(IsOpen(page));
    // Wiping all data (the developer tools) brings every comfort setting back at once.
    Prefs::DeleteAll();
    // No frame runs between the wipe and these checks, so wiping must itself reset the engine's
    // static values, not just empty the store.
    EXPECT_FLOAT_EQ(Engine::Label::TextScale(), 1.0f);
    EXPECT_FALSE(Engine::ReducedMotion::On());
    EXPECT_FLOAT_EQ(Engine::Joystick::SizeScale(), 1.0f);
    EXPECT_FALSE(Comfort::IsRelaxedMode());
}

// Runs without booting: the getters work straight on the store. 400 percent and kind 9 are not
// accepted, so they read as 100 and Dynamic.
TEST_F(ComfortSettingsTest, ABadStoredValueReadsAsTheDefaultWithAWarning) {
    Engine::PreferenceStore::SetInt(Comfort::TextSize, 400);
    Engine::PreferenceStore::SetInt(Comfort::JoystickKindKey, 9);
    EXPECT_EQ(Comfort::GetTextSize(), 100);
    EXPECT_EQ(Comfort::GetJoystickKind(), JoystickKind::Dynamic);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"TextSize\""));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "\"JoystickKind\""));
}

TEST_F(ComfortSettingsTest, ReducedMotionHoldsTheCameraStillWhileTheSlimeStruggles) {
    // The run without reduced motion comes first and proves that a struggle does move the camera;
    // without it, a still camera in the second run would show nothing.
    for (bool reduced : {false, true}) {
        if (reduced) {
            // The second boot must not inherit the first one's engine, statics or saved data. The
            // setting is written after this cleanup, as fresh data folders would otherwise drop
            // it.
            RestartEngine();
            ClearCoreStatics();
            TestDataFolders::Fresh();
        }
        Comfort::SetReducedMotion(reduced);
        SaveLevel(6, 6);
        ASSERT_TRUE(Boot()) << log.Dump();
        TapOn(Find<Panels::StartControl>()->transform()->Find("PlayButton"));
        StepSeconds(1.5f);
        Engine::Transform* camera = Engine::Camera::Main()->transform();
        // Taken once the level's opening camera movement has had time to end, or that movement
        // would be counted as shake.
        const Engine::Vector3 still = camera->LocalPosition();
        Gameplay::Player::I()->Struggle();
        float moved = 0.0f;
        for (int i = 0; i < 20; ++i) {
            Step();
            // Keeps the largest offset over 20 frames, because a shake may be back at its starting
            // point on the last one.
            moved = std::max(moved, glm::length(camera->LocalPosition() - still));
        }
        if (reduced) EXPECT_LT(moved, 1e-4f) << "no camera shake with reduced motion";
        else EXPECT_GT(moved, 0.002f) << "the struggle shakes the camera";
    }
}

TEST_F(ComfortSettingsTest, TheFixedStickRestsOnTheThumbSideAndMirrorsForLeftHandedPlay) {
    Comfort::SetJoystickKind(JoystickKind::Fixed);
    ASSERT_TRUE(Boot()) << log.Dump();
    TapOn(Find<Panels::StartControl>()->transform()->Find("PlayButton"));
    StepSeconds(1.0f);
    auto* sticks = Find<Gameplay::MyDynamicJoystick>();
    ASSERT_TRUE(sticks && sticks->Joystick() == sticks->floatingJoystick.Get());
    Engine::Joystick* stick = sticks->Joystick();
    ASSERT_TRUE(stick->FixedCentre() && stick->background);
    const Engine::UiRect area = stick->GetComponent<Engine::RectTransform>()->WorldRect();
    const float middle = area.x + area.width * 0.5f;
    const Engine::Vector2 right = CentreOf(stick->background.Get());
    EXPECT_GT(right.x, middle + 10.0f) << "towards the right thumb";

    Comfort::SetLeftHanded(true);
    Step(2);
    const Engine::Vector2 left = CentreOf(stick->background.Get());
    // Equal distances from the area's middle: with the middle at 540 and the stick at 800, the
    // mirrored stick belongs at 280.
    EXPECT_NEAR(left.x - middle, middle - right.x, 1.0f) << "mirrored exactly";
    EXPECT_NEAR(left.y, right.y, 0.5f);
    // A thumb anywhere on the area steers from the mirrored spot: landing right of it and
    // dragging further right is a push to the right.
    Engine::ScriptedInput::Press(3, {left.x + 40.0f, left.y});
    // A frame between press and move lets the touch land before it is dragged. The finger ends 120
    // pixels right of the stick's centre.
    Step();
    Engine::ScriptedInput::Move(3, {left.x + 120.0f, left.y});
    Step(2);
    EXPECT_GT(stick->Horizontal(), 0.5f);
    EXPECT_NEAR(CentreOf(stick->background.Get()).x, left.x, 0.5f) << "the fixed stick does not move to the finger";
    // The finger is lifted before the layout flips back, so the last check sees a stick at rest.
    Engine::ScriptedInput::Release(3, {left.x + 120.0f, left.y});
    Step(2);

    Comfort::SetLeftHanded(false);
    Step(2);
    EXPECT_NEAR(CentreOf(stick->background.Get()).x, right.x, 0.5f) << "back where it was authored";
}

}  // namespace
}  // namespace Slurp::Test
