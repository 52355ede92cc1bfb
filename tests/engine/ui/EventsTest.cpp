// Event routing through the real input path: hits, use() stopping propagation, canvas groups,
// buttons' listeners, toggles, sliders, scroll views and several fingers at once.
#include <string>
#include <vector>

#include "UiTest.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"

using namespace Engine;
using Slurp::Test::UiTest;

namespace {
// Where recorders write: the journal of the running test, or null between tests. Recorders use it
// unchecked, so they belong in EventsTest fixtures only.
std::vector<std::string>* g_journal = nullptr;

// Records the events it hears; optionally swallows them, as a click blocker does.
class Recorder : public Behaviour, public IPointerDownHandler, public IPointerUpHandler, public IPointerClickHandler {
public:
    // When set, each event this object hears is marked used and goes no further up the parents.
    bool swallow = false;
    void OnPointerDown(PointerEventData& e) override { Note("down", e); }
    void OnPointerUp(PointerEventData& e) override { Note("up", e); }
    void OnPointerClick(PointerEventData& e) override { Note("click", e); }

private:
    // Records "Name:what" before using the event, so a swallowed event still appears in the
    // journal once, under the object that swallowed it.
    void Note(const char* what, PointerEventData& e) {
        g_journal->push_back(gameObject()->Name() + ":" + what);
        if (swallow) e.Use();
    }
};

// Has a plain member function as click handler, for listeners that are registered and removed by
// owner and method.
class Listener : public Behaviour {
public:
    int clicks = 0;
    void OnClick() { ++clicks; }
};
}  // namespace

// Gives each test an empty canvas and its own journal, which recorders reach through the global
// pointer because they are created by the engine and get no constructor arguments.
class EventsTest : public UiTest {
protected:
    std::vector<std::string> journal;
    EventsTest() {
        g_journal = &journal;
        MakeCanvas();
    }
    // Runs before the journal member is destroyed, so the global never points at a dead vector.
    ~EventsTest() override { g_journal = nullptr; }
};

// The caption is the topmost hit but has no handlers, so the events start at its parent, Popup.
// Each kind of event climbs all the way to the backdrop before the next kind is sent.
TEST_F(EventsTest, EventsBubbleToParentsUntilUsed) {
    // Backdrop (full screen) > Popup > Label-like child without handlers.
    auto* backdrop = Box("Backdrop", nullptr, {1080, 1920});
    auto* backRec = backdrop->gameObject()->AddComponent<Recorder>();
    auto* popup = Box("Popup", backdrop->transform(), {600, 400});
    auto* popRec = popup->gameObject()->AddComponent<Recorder>();
    Box("Caption", popup->transform(), {200, 100});

    Tap({540, 960});
    EXPECT_EQ(journal, (std::vector<std::string>{"Popup:down", "Backdrop:down", "Popup:up", "Backdrop:up", "Popup:click",
                                                 "Backdrop:click"}));

    journal.clear();
    popRec->swallow = true;  // a click blocker on the popup body
    Tap({540, 960});
    // Using an event stops that event only, so the popup has to use down, up and click each in
    // turn to keep all three from the backdrop.
    EXPECT_EQ(journal, (std::vector<std::string>{"Popup:down", "Popup:up", "Popup:click"}));

    journal.clear();
    Tap({100, 100});  // outside the popup: only the backdrop
    EXPECT_EQ(journal, (std::vector<std::string>{"Backdrop:down", "Backdrop:up", "Backdrop:click"}));
    (void)backRec;
}

// Both boxes cover the same spot; the one added later is on top and is hit first.
TEST_F(EventsTest, TopMostSiblingWinsAndGroupsCanLetPointersThrough) {
    auto* under = Box("Under", nullptr, {400, 400});
    under->gameObject()->AddComponent<Recorder>();
    auto* over = Box("Over", nullptr, {400, 400});
    over->gameObject()->AddComponent<Recorder>();

    Tap({540, 960});
    EXPECT_EQ(journal.front(), "Over:down");

    journal.clear();
    auto* group = over->gameObject()->AddComponent<CanvasGroup>();
    group->SetBlocksRaycasts(false);
    Tap({540, 960});
    EXPECT_EQ(journal.front(), "Under:down");

    journal.clear();
    // Both settings are put back to hittable, so that being inactive is the only thing left that
    // can keep "Over" from being hit.
    over->SetRaycastTarget(true);
    group->SetBlocksRaycasts(true);
    over->gameObject()->SetActive(false);  // inactive objects are never hit
    Tap({540, 960});
    EXPECT_EQ(journal.front(), "Under:down");
}

TEST_F(EventsTest, ButtonListenersByOwnerAndLambdaAndInteractable) {
    auto* img = Box("Button", nullptr, {300, 120});
    auto* button = img->gameObject()->AddComponent<Button>();
    auto* owner = Make("Owner")->AddComponent<Listener>();
    int lambdaCalls = 0;
    button->onClick.AddListener(owner, &Listener::OnClick);
    button->onClick.AddListener(owner, &Listener::OnClick);  // added twice: runs twice
    // A lambda cannot be compared with another, so it is removed by the id returned here; member
    // functions are found again by owner and method.
    auto id = button->onClick.AddListener([&] { ++lambdaCalls; });

    Tap({540, 960});
    EXPECT_EQ(owner->clicks, 2);
    EXPECT_EQ(lambdaCalls, 1);

    EXPECT_TRUE(button->onClick.RemoveListener(owner, &Listener::OnClick));  // removes one
    EXPECT_TRUE(button->onClick.RemoveListener(id));
    Tap({540, 960});
    // One of the two equal registrations is left, so this tap adds 1 to the earlier 2.
    EXPECT_EQ(owner->clicks, 3);
    EXPECT_EQ(lambdaCalls, 1);

    // A destroyed owner is skipped; a disabled button ignores clicks; a group can disable it.
    Object::DestroyImmediate(owner->gameObject());
    // The owner's remaining listener goes with the owner, and the lambda was removed by id above,
    // so none are counted.
    EXPECT_EQ(button->onClick.ListenerCount(), 0u);
    button->onClick.AddListener([&] { ++lambdaCalls; });
    button->SetInteractable(false);
    Tap({540, 960});
    EXPECT_EQ(lambdaCalls, 1);
    button->SetInteractable(true);
    // The group sits on the root, not on the button: switching it off has to disable every button
    // beneath it, while the button's own flag stays on.
    auto* group = Root()->gameObject()->AddComponent<CanvasGroup>();
    group->SetInteractable(false);
    Tap({540, 960});
    EXPECT_EQ(lambdaCalls, 1);
    group->SetInteractable(true);
    Tap({540, 960});
    EXPECT_EQ(lambdaCalls, 2);
    button->onClick.RemoveAllListeners();
    Tap({540, 960});
    EXPECT_EQ(lambdaCalls, 2);
}

// Each input is followed by a step, since presses, moves and releases take effect when a frame
// processes them.
TEST_F(EventsTest, PressTintsAndScalesAndReleasingElsewhereIsNoClick) {
    auto* img = Box("Button", nullptr, {300, 120});
    auto* button = img->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    ScriptedInput::Press(1, {540, 960});
    Step();
    EXPECT_TRUE(button->IsPressed());
    EXPECT_LT(button->transform()->LocalScale().x, 1.0f);
    EXPECT_EQ(img->Tint(), button->pressedColor);
    // The button reaches 60 units above and below its centre at y 960, so y 1300 is well outside.
    ScriptedInput::Move(1, {545, 1300});  // slid off the button
    Step();
    ScriptedInput::Release(1, {545, 1300});
    Step();
    EXPECT_EQ(clicks, 0);
    // No click is sent, yet the release still has to end the press and restore scale and tint, or
    // the button would stay looking pressed.
    EXPECT_FALSE(button->IsPressed());
    EXPECT_FLOAT_EQ(button->transform()->LocalScale().x, 1.0f);
    EXPECT_EQ(img->Tint(), Color::White());
}

TEST_F(EventsTest, ToggleAndSliderReportChanges) {
    auto* timg = Box("Toggle", nullptr, {120, 120}, {0, 400});
    auto* toggle = timg->gameObject()->AddComponent<Toggle>();
    auto* check = Box("Check", timg->transform(), {80, 80});
    // Keeps the check mark from taking pointers, so taps land on the toggle's own box.
    check->SetRaycastTarget(false);
    toggle->graphic = Ref<Graphic>(check);
    // Sets the starting state without a callback. The two taps then turn it off and on again,
    // which are the only changes reported.
    toggle->SetIsOnWithoutNotify(true);
    std::vector<bool> seen;
    toggle->onValueChanged.AddListener([&](bool v) { seen.push_back(v); });
    Vector2 tp = ScreenCentre(toggle);
    Tap(tp);
    Tap(tp);
    toggle->SetIsOn(true);  // no change: no call
    EXPECT_EQ(seen, (std::vector<bool>{false, true}));
    EXPECT_TRUE(check->enabled());

    auto* simg = Box("Slider", nullptr, {800, 60}, {0, -400});
    auto* slider = simg->gameObject()->AddComponent<Slider>();
    auto* fill = Rect("Fill", simg->transform(), {0, 0});
    slider->fillRect = Ref<RectTransform>(fill);
    slider->SetMinValue(0);
    slider->SetMaxValue(30);
    std::vector<float> values;
    slider->onValueChanged.AddListener([&](float v) { values.push_back(v); });
    slider->SetValue(45);  // clamped
    // Values are clamped to the range before they are reported, so the listener hears 30 and 0,
    // never 45 or -5.
    EXPECT_FLOAT_EQ(slider->Value(), 30);
    slider->SetValue(-5);
    EXPECT_FLOAT_EQ(slider->Value(), 0);
    // Lowering the maximum leaves the value 0 inside the range, so nothing is reported for it.
    slider->SetMaxValue(10);
    slider->SetValue(5);
    // The fill follows the value's share of the range through its anchor: 5 of 10 puts the right
    // anchor at 0.5.
    EXPECT_FLOAT_EQ(fill->AnchorMax().x, 0.5f);
    EXPECT_EQ(values, (std::vector<float>{30, 0, 5}));

    // Dragging along it: from the left quarter to the right end.
    UiRect r = simg->rectTransform()->WorldRect();
    // The press itself already sets the value: a quarter along a range of 0 to 10 is 2.5, the
    // fourth value reported. The drag ends 50 units past the right edge, where the value is held
    // at 10.
    Drag({r.x + r.width * 0.25f, r.Center().y}, {r.x + r.width + 50, r.Center().y});
    EXPECT_FLOAT_EQ(slider->Value(), 10);
    EXPECT_NEAR(values[3], 2.5f, 0.01f);
}

// The drag begins on a button inside the content. Once it counts as a drag, the scroll view takes
// over the press, so the button is neither clicked nor left pressed.
TEST_F(EventsTest, ScrollViewDragsContentTakesPressFromButtonAndSpringsBack) {
    auto* view = Box("View", nullptr, {600, 800});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    auto* content = Rect("Content", view->transform(), {600, 2000}, {0, 0}, {0.5f, 1.0f});
    // With anchor and pivot both at the top, the content rests at y = 0 and scrolling towards its
    // lower part makes y grow.
    content->SetPivot({0.5f, 1.0f});
    scroll->content = Ref<RectTransform>(content);
    auto* item = Box("Item", content->transform(), {500, 150}, {0, -300});
    auto* button = item->gameObject()->AddComponent<Button>();
    int clicks = 0;
    button->onClick.AddListener([&] { ++clicks; });
    Step();

    Vector2 start = ScreenCentre(item);
    Drag(start, start + Vector2(30, 400), 8);  // mostly vertical: scrolls
    EXPECT_EQ(clicks, 0);
    EXPECT_FALSE(button->IsPressed());
    // The content is 2000 high in a view of 800, so 1200 units can be scrolled and a 400 unit drag
    // stays clear of the end. The lower bound of 300 allows for movement that does not reach the
    // content.
    EXPECT_GT(content->AnchoredPosition().y, 300);
    EXPECT_FLOAT_EQ(content->AnchoredPosition().x, 0);  // horizontal is off

    // Pulled past the top end (content lower than its rest): springs back within a second.
    scroll->StopMovement();
    content->SetAnchoredPosition({0, -200});
    Step(60);
    EXPECT_NEAR(content->AnchoredPosition().y, 0, 1.0f);
}

// The mouse wheel over a scroll view moves its content a notch at a time, stops at the ends
// without a rubber band, and does nothing with the mouse elsewhere.
TEST_F(EventsTest, MouseWheelScrollsTheViewUnderTheMouse) {
    auto* view = Box("View", nullptr, {600, 800}, {-200, 0});
    auto* scroll = view->gameObject()->AddComponent<ScrollRect>();
    scroll->horizontal = false;
    auto* content = Rect("Content", view->transform(), {600, 2000}, {0, 0}, {0.5f, 1.0f});
    content->SetPivot({0.5f, 1.0f});
    scroll->content = Ref<RectTransform>(content);
    Step();
    const Vector2 over = ScreenCentre(view);
    struct Turn {
        Vector2 at;
        float notches;  // > 0: away from the user
        float expected;
    };
    const float step = scroll->scrollSensitivity;
    const Turn turns[] = {
        {over, -2, 2 * step},                  // towards the user: further down the content
        {over, 1, step},                       // back up one notch
        {over + Vector2(700, 0), -3, step},    // the mouse is not over the view
        {over, 40, 0},                         // far past the top: stops at the end
        {over, -400, 2000 - 800},              // and at the bottom
    };
    for (const Turn& t : turns) {
        SCOPED_TRACE(t.notches);
        ScriptedInput::Scroll(t.at, {0, t.notches});
        Step(3);
        EXPECT_NEAR(content->AnchoredPosition().y, t.expected, 0.5f);
    }
}

// Each finger has its own id and its own pressed object. Releasing finger 2 clicks B and must
// leave A held by finger 1 until that one is released too.
TEST_F(EventsTest, TwoFingersPressTwoButtons) {
    auto* a = Box("A", nullptr, {200, 200}, {-300, 0})->gameObject()->AddComponent<Button>();
    auto* b = Box("B", nullptr, {200, 200}, {300, 0})->gameObject()->AddComponent<Button>();
    int ca = 0, cb = 0;
    a->onClick.AddListener([&] { ++ca; });
    b->onClick.AddListener([&] { ++cb; });
    ScriptedInput::Press(1, ScreenCentre(a));
    ScriptedInput::Press(2, ScreenCentre(b));
    Step();
    EXPECT_TRUE(a->IsPressed());
    EXPECT_TRUE(b->IsPressed());
    ScriptedInput::Release(2, ScreenCentre(b));
    Step();
    EXPECT_EQ(cb, 1);
    EXPECT_TRUE(a->IsPressed());
    ScriptedInput::Release(1, ScreenCentre(a));
    Step();
    EXPECT_EQ(ca, 1);
}
