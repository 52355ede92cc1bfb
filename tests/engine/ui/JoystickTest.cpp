// Both joysticks driven by scripted fingers: values, dead zone, following, release.
#include "UiTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/Joystick.h"

using namespace Engine;
using Slurp::Test::UiTest;

namespace {
// Builds a full-screen transparent area holding a 300-unit background, which in turn holds a
// 120-unit handle, and puts the joystick of type J on the area. `bg` and `handle` are outputs, set
// before the joystick is given its references to them.
template <class J>
J* MakeJoystick(UiTest& t, Transform* root, RectTransform*& bg, RectTransform*& handle) {
    (void)t;
    auto* area = GameObject::Create("Area");
    area->transform()->SetParent(root, false);
    auto* art = area->AddComponent<RectTransform>();
    art->Stretch();
    // Invisible but still a raycast target, so a press anywhere on the area can land on the object
    // that carries the joystick. The background and handle images opt out so they don't take that
    // press.
    auto* img = area->AddComponent<Image>();
    img->SetColor(Color::Clear());
    auto* bgo = GameObject::Create("Background");
    bgo->transform()->SetParent(area->transform(), false);
    bg = bgo->AddComponent<RectTransform>();
    bg->SetSizeDelta({300, 300});  // radius 150 px at scale 1
    bgo->AddComponent<Image>()->SetRaycastTarget(false);
    auto* ho = GameObject::Create("Handle");
    ho->transform()->SetParent(bgo->transform(), false);
    handle = ho->AddComponent<RectTransform>();
    handle->SetSizeDelta({120, 120});
    ho->AddComponent<Image>()->SetRaycastTarget(false);
    auto* j = area->AddComponent<J>();
    j->background = Ref<RectTransform>(bg);
    j->handle = Ref<RectTransform>(handle);
    return j;
}
}  // namespace

// The canvas is 1080 x 1920 at scale 1, so canvas units equal finger pixels in these tests. It
// must exist before Root() is called, hence the constructor.
class JoystickTest : public UiTest {
protected:
    RectTransform* bg = nullptr;
    RectTransform* handle = nullptr;
    JoystickTest() { MakeCanvas(); }
};

TEST_F(JoystickTest, FloatingAppearsUnderFingerGivesValuesAndReleasesToZero) {
    auto* j = MakeJoystick<FloatingJoystick>(*this, Root(), bg, handle);
    Step();
    EXPECT_FALSE(bg->gameObject()->activeSelf());
    EXPECT_EQ(j->Horizontal(), 0.0f);

    ScriptedInput::Press(1, {300, 500});
    Step();
    EXPECT_TRUE(bg->gameObject()->activeSelf());
    EXPECT_NEAR(bg->transform()->Position().x, 300, 1e-3f);
    // The background centres on the finger, so the press alone gives no deflection.
    EXPECT_EQ(j->Horizontal(), 0.0f);

    struct Case {
        Vector2 to;
        float h, v;
    };
    // One finger stays down throughout, and each value is measured from the press point (300,
    // 500), not from the previous case. 75 px / 150 px gives 0.5, and 300 px would be 2 but is
    // held to 1. The offset (10, 5) is about 11 px, or 0.075 of the radius, and reads as zero.
    for (Case c : {Case{{375, 500}, 0.5f, 0.0f}, Case{{300, 350}, 0.0f, -1.0f}, Case{{600, 500}, 1.0f, 0.0f},
                   Case{{310, 505}, 0.0f, 0.0f} /* inside the dead zone */}) {
        ScriptedInput::Move(1, c.to);
        Step();
        EXPECT_NEAR(j->Horizontal(), c.h, 1e-3f) << c.to.x << "," << c.to.y;
        EXPECT_NEAR(j->Vertical(), c.v, 1e-3f) << c.to.x << "," << c.to.y;
    }
    ScriptedInput::Move(1, {900, 500});
    Step();
    EXPECT_NEAR(bg->transform()->Position().x, 300, 1e-3f);      // floating: stays put
    EXPECT_NEAR(handle->transform()->Position().x, 450, 1e-3f);  // handle held at the rim

    ScriptedInput::Release(1, {900, 500});
    Step();
    EXPECT_EQ(j->Horizontal(), 0.0f);
    EXPECT_FALSE(bg->gameObject()->activeSelf());
}

TEST_F(JoystickTest, DynamicFollowsPastTheRimAndReleaseStepZeroesWhileHeld) {
    auto* j = MakeJoystick<DynamicJoystick>(*this, Root(), bg, handle);
    ScriptedInput::Press(1, {300, 500});
    Step();
    // The centre trails the finger by one radius: 700 - 150 = 550.
    ScriptedInput::Move(1, {700, 500});  // 400 px: 250 past a 150 px rim
    Step();
    EXPECT_NEAR(bg->transform()->Position().x, 550, 1e-3f);
    EXPECT_NEAR(j->Horizontal(), 1.0f, 1e-3f);
    // Measured from the moved centre (550, 500) this is 150 px straight up. From the old centre at
    // x = 300 the horizontal value could not be zero.
    ScriptedInput::Move(1, {550, 650});  // straight up from the moved centre
    Step();
    EXPECT_NEAR(j->Horizontal(), 0.0f, 1e-3f);
    EXPECT_NEAR(j->Vertical(), 1.0f, 1e-3f);

    // Release step with the finger still down (a level ends): zero now and afterwards.
    j->Release();
    // Read without a frame in between, so Release() has to clear the value at once. The later move
    // shows that a finger still down does not take the stick up again.
    EXPECT_EQ(j->Vertical(), 0.0f);
    ScriptedInput::Move(1, {560, 700});
    Step();
    EXPECT_EQ(j->Vertical(), 0.0f);
    ScriptedInput::Release(1, {560, 700});
    Step();

    // Disabled: no input; external input overrides while non-zero.
    j->SetEnabled(false);
    ScriptedInput::Press(1, {300, 500});
    ScriptedInput::Move(1, {450, 500});
    Step(2);
    EXPECT_EQ(j->Horizontal(), 0.0f);
    // The joystick is still disabled here and no frame is stepped, so the external value has to
    // reach the getters directly.
    j->SetExternalInput({0, -1});
    EXPECT_EQ(j->Vertical(), -1.0f);
    j->SetExternalInput({0, 0});
    EXPECT_EQ(j->Vertical(), 0.0f);
}

TEST_F(JoystickTest, SecondFingerTapsAButtonWhileTheStickIsHeld) {
    auto* j = MakeJoystick<FloatingJoystick>(*this, Root(), bg, handle);
    // Its centre is at (540 + 400, 960 + 800) = (940, 1760), well away from the stick. The
    // joystick area also covers that point, so the tap has to reach the button rather than the
    // area.
    auto* button = Box("Pause", nullptr, {150, 150}, {400, 800})->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    ScriptedInput::Press(1, {300, 500});
    Step();
    ScriptedInput::Move(1, {375, 500});
    Step();
    // Finger 2, because finger 1 is still holding the stick. The stick must keep its 75 / 150 =
    // 0.5 through the two frames of the tap.
    Tap(ScreenCentre(button), 2);
    EXPECT_EQ(clicks, 1);
    EXPECT_NEAR(j->Horizontal(), 0.5f, 1e-3f);
}

TEST_F(JoystickTest, FixedKindStaysAtItsPlaceAndSteersFromThere) {
    auto* j = MakeJoystick<FloatingJoystick>(*this, Root(), bg, handle);
    bg->SetAnchoredPosition({0, -600});  // its authored spot, low on the screen
    Step();
    j->SetFixedCentre(true);
    Step();
    EXPECT_TRUE(bg->gameObject()->activeSelf()) << "the fixed stick is always shown";
    const Vector3 rest = bg->transform()->Position();
    // A thumb landing to the right of the stick already steers right, and the stick stays.
    ScriptedInput::Press(1, {rest.x + 75, rest.y});
    Step();
    EXPECT_NEAR(bg->transform()->Position().x, rest.x, 1e-3f);
    EXPECT_NEAR(j->Horizontal(), 0.5f, 1e-3f);
    ScriptedInput::Release(1, {rest.x + 75, rest.y});
    Step();
    EXPECT_TRUE(bg->gameObject()->activeSelf());
    EXPECT_EQ(j->Horizontal(), 0.0f);
    // Back to floating: hidden until a finger lands, then under it.
    j->SetFixedCentre(false);
    Step();
    EXPECT_FALSE(bg->gameObject()->activeSelf());
}

TEST_F(JoystickTest, SizeAndSensitivitySettingsScaleTheStickAndItsInput) {
    Joystick::SetComfort(1.25f, 1.5f);
    auto* j = MakeJoystick<FloatingJoystick>(*this, Root(), bg, handle);
    Step();
    ScriptedInput::Press(1, {300, 500});
    Step();
    EXPECT_NEAR(bg->transform()->LocalScale().x, 1.25f, 1e-4f);
    // A third of the (now larger) radius steers at half speed: 1/3 x 1.5.
    const float radius = 150.0f * 1.25f;
    ScriptedInput::Move(1, {300 + radius / 3.0f, 500});
    Step();
    EXPECT_NEAR(j->Horizontal(), 0.5f, 0.01f);
    // Full speed comes at two thirds of the travel, and stays clamped to 1.
    ScriptedInput::Move(1, {300 + radius, 500});
    Step();
    EXPECT_NEAR(j->Horizontal(), 1.0f, 1e-4f);
    ScriptedInput::Release(1, {300 + radius, 500});
    Step();
}
