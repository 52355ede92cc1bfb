// Panels, the panel manager and the UI companions (click blocker, safe area, nested scrolling),
// and the value view.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "CoreTest.h"
#include "core/extensions/ValueView.h"
#include "core/panels/BlockClick.h"
#include "core/panels/NestedScrollRect.h"
#include "core/panels/PanelManager.h"
#include "core/panels/SafeAreaDetection.h"
#include "core/panels/SafeAreaPanel.h"
#include "engine/core/Screen.h"
#include "engine/ui/AnimationClip.h"
#include "engine/ui/EventSystem.h"

using namespace Scripts::UI::Core::Panels;
using namespace Scripts::UI::Panels;
using Slurp::Test::CoreTest;

namespace {

// Counts calls to Close apart from what Panel does with them, so a test can tell how often the
// virtual method was entered.
class SettingsPanel : public Panel {
public:
    // The count rises before the base call, so a call on an already closed panel is counted too.
    void Close() override {
        ++closes;
        Panel::Close();
    }
    int closes = 0;
};
// Adds nothing to Panel. The manager finds panels by concrete type, so a plain subclass is enough
// to look one up.
class LosePanel : public Panel {};
// Not created in these tests: asking the manager for it is how they reach the paths for a type it
// does not hold.
class MissingPanel : public Panel {};

class PanelTest : public CoreTest {
protected:
    // A panel with its canvas group, inactive as authored screens start.
    template <class T>
    T* MakePanel(const std::string& name) {
        auto* go = Make(name);
        // Switched off before the components go on, so the panel and its canvas group are attached
        // to an inactive object, and the first activation comes from the test.
        go->SetActive(false);
        T* p = go->AddComponent<T>();
        p->popup = go->AddComponent<Engine::CanvasGroup>();
        return p;
    }
    // The list holds raw pointers and may contain one panel per concrete type: a second one makes
    // the constructor throw, as DuplicateConcreteTypeIsRefused checks.
    std::unique_ptr<PanelManager> Manager(std::vector<Panel*> panels) { return std::make_unique<PanelManager>(panels); }
};

}  // namespace

TEST_F(PanelTest, CloseRunsHooksInOrderOnce) {
    auto* p = MakePanel<SettingsPanel>("Settings");
    p->Open();
    std::vector<int> calls;
    p->OnClose.push_back([&] { calls.push_back(1); });
    p->OnClose.push_back([&] { calls.push_back(2); });
    p->Close();
    // The second call finds the panel closed and must not run the hooks again, or the list would
    // read 1, 2, 1, 2.
    p->Close();
    EXPECT_EQ(calls, (std::vector<int>{1, 2}));
}

TEST_F(PanelTest, OpenAndCloseWithoutClipsUseTheGroupOpacity) {
    auto* p = MakePanel<LosePanel>("Lose");
    auto m = Manager({p});
    // No clips are set, so opening and closing must be complete when the calls return: there is no
    // Step before the checks.
    m->Open<LosePanel>();
    EXPECT_TRUE(p->gameObject()->activeSelf());
    EXPECT_EQ(p->popup->Alpha(), 1.0f);
    m->Close<LosePanel>();
    EXPECT_FALSE(p->gameObject()->activeSelf());
    EXPECT_EQ(p->popup->Alpha(), 0.0f);
}

TEST_F(PanelTest, CallbackRunsOnceWhicheverWayThePanelCloses) {
    auto* backdrop = Make("Backdrop");
    auto* button = backdrop->AddComponent<Engine::Button>();
    auto* p = MakePanel<SettingsPanel>("Settings");
    // Set before the first activation, because the click listener is attached when the panel is
    // enabled.
    p->closeOutside.SetValue(Engine::Ref<Engine::Button>(button));
    auto m = Manager({p});
    enum Way { ByCall, ByBackdrop, ByCloseAll };
    for (Way way : {ByCall, ByBackdrop, ByCloseAll}) {
        // A new counter for each round. The callback refers to this local, so the panel must have
        // dropped it by the end of the round.
        int resumed = 0;
        m->OpenWithCallback<SettingsPanel>([&] { ++resumed; });
        EXPECT_TRUE(p->IsOpen());
        if (way == ByCall) p->Close();
        else if (way == ByBackdrop) button->Click();
        else m->CloseAll();
        EXPECT_EQ(resumed, 1) << way;
        EXPECT_FALSE(p->IsOpen()) << way;
        // Closing again after the panel has closed must not resume a second time: the count stays
        // at 1 in each of the three ways.
        m->CloseAll();
        EXPECT_EQ(resumed, 1) << way;
    }
}

TEST_F(PanelTest, CloseOutsideListenerFollowsEnableAndDisable) {
    auto* button = Make("Backdrop")->AddComponent<Engine::Button>();
    auto* p = MakePanel<SettingsPanel>("Settings");
    p->closeOutside.SetValue(Engine::Ref<Engine::Button>(button));
    p->gameObject()->SetActive(true);
    p->gameObject()->SetActive(false);
    // Had the disable before this left its listener on the button, one click would now call Close
    // twice and closes would be 2.
    p->gameObject()->SetActive(true);
    button->Click();
    EXPECT_EQ(p->closes, 1);
    EXPECT_EQ(button->onClick.ListenerCount(), 0u);  // disabled by the close
}

TEST_F(PanelTest, MissingPanelTypesAreLoggedAndCallbacksStillRun) {
    auto m = Manager({});
    int resumed = 0;
    m->OpenWithCallback<MissingPanel>([&] { ++resumed; });
    EXPECT_EQ(resumed, 1);
    // The one call leaves the same line twice, and the callback has still run, so a caller that
    // waits for it is not left hanging.
    ASSERT_EQ(log.Lines().size(), 2u);
    EXPECT_EQ(log.Lines()[0].text, "No panel found of type MissingPanel.");
    EXPECT_EQ(log.Lines()[1].text, log.Lines()[0].text);
    // Emptied so that the indexes below count from the first line of the next three calls.
    log.Clear();
    m->Open<MissingPanel>();
    m->Close<MissingPanel>();
    EXPECT_EQ(m->GetPanel<MissingPanel>(), nullptr);
    // Three calls are expected to leave three lines in total. The text of the middle one is not
    // checked.
    ASSERT_EQ(log.Lines().size(), 3u);
    EXPECT_EQ(log.Lines()[0].text, "Can't find panel of type MissingPanel");
    EXPECT_EQ(log.Lines()[2].text, "No panel found of type MissingPanel.");
}

TEST_F(PanelTest, DuplicateConcreteTypeIsRefused) {
    auto* a = MakePanel<LosePanel>("A");
    auto* b = MakePanel<LosePanel>("B");
    // The exception leaves the PanelManager constructor through make_unique. The differing object
    // names A and B do not help, since only the type counts.
    EXPECT_THROW(Manager({a, b}), std::invalid_argument);
}

TEST_F(PanelTest, CloseClipKeepsThePanelUpUntilTheClipEnds) {
    auto* p = MakePanel<LosePanel>("Lose");
    auto* player = p->gameObject()->AddComponent<Engine::ClipPlayer>();
    auto clip = Engine::AnimationClip::FromJson(
        R"({"name": "ClosePopupTwist", "length": 0.4, "tracks": [{"property": "alpha", "keys": [{"t": 0, "v": 1}, {"t": 0.4, "v": 0}]}]})",
        "test clip");
    // Stops the test here when the JSON does not parse, so a null clip is not handed to the
    // player.
    ASSERT_NE(clip, nullptr);
    player->AddClip(clip);
    p->closeAnimation.SetValue(Engine::Ref<Engine::ClipPlayer>(player));
    p->Open();
    p->Close();
    int frames = 0;
    // The limit of 100 frames, or 2 s, ends the loop if the panel does not close. The upper bound
    // below then fails instead of the test hanging.
    while (p->IsOpen() && frames < 100) {
        // Read before the step, because the step that closes the panel may also end the clip. A
        // panel that closed some frames after its clip would show false here.
        bool playingBefore = player->IsPlaying();
        Step(1, 0.02f);
        ++frames;
        if (!p->IsOpen()) {
            EXPECT_TRUE(playingBefore);
        }
    }
    // At 0.02 s a frame the 0.4 s clip takes 20 frames. The two bounds accept 20 to 22, so closing
    // early fails and a frame or two of delay does not.
    EXPECT_GE(frames * 0.02f, 0.4f - 1e-4f);
    EXPECT_LE(frames * 0.02f, 0.4f + 0.05f);
}

TEST_F(PanelTest, CloseClipMissingOrPanelInactiveEndsAtOnce) {
    auto* p = MakePanel<LosePanel>("Lose");
    auto* player = p->gameObject()->AddComponent<Engine::ClipPlayer>();
    // The player is set but has nothing to play, which is a different case from having no
    // closeAnimation.
    player->clips = {};
    p->closeAnimation.SetValue(Engine::Ref<Engine::ClipPlayer>(player));
    int hooks = 0;
    p->OnClose.push_back([&] { ++hooks; });
    p->Close();  // inactive: hooks run, the panel stays closed, no routine
    // The hooks run although the panel was never opened, so being closed is not in itself what
    // silences the second Close in CloseRunsHooksInOrderOnce.
    EXPECT_EQ(hooks, 1);
    EXPECT_FALSE(p->IsOpen());
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0u) << log.Dump();
}

TEST_F(PanelTest, WaitForCloseEndsAfterTheClose) {
    auto* p = MakePanel<SettingsPanel>("Settings");
    auto m = Manager({p});
    // A behaviour is needed to host the coroutine. The done flag is set only once the awaited
    // routine has ended.
    struct Waiter : Engine::Behaviour {
        PanelManager* m = nullptr;
        bool done = false;
        Engine::Routine Run() {
            co_await m->WaitForClose<SettingsPanel>();
            done = true;
        }
    };
    auto* w = Make("Waiter")->AddComponent<Waiter>();
    // Must come before StartCoroutine, as Run uses the pointer straight away.
    w->m = m.get();
    w->StartCoroutine(w->Run());
    Step(3);
    // Nothing in the test opens the panel, so WaitForClose has to open it before it waits.
    EXPECT_TRUE(p->IsOpen());
    EXPECT_FALSE(w->done);
    p->Close();
    Step(2);
    EXPECT_TRUE(w->done);
}

namespace {
// Placed on a parent object to catch clicks and presses that get past the child.
struct ClickRecorder : Engine::Behaviour, Engine::IPointerClickHandler, Engine::IPointerDownHandler {
    ClickRecorder() = default;
    int clicks = 0, downs = 0;
    void OnPointerClick(Engine::PointerEventData&) override { ++clicks; }
    void OnPointerDown(Engine::PointerEventData&) override { ++downs; }
};
// Keeps the names in order of arrival, so a test checks the sequence as well as the number of
// calls.
struct DragRecorder : Engine::Behaviour, Engine::IBeginDragHandler, Engine::IDragHandler, Engine::IEndDragHandler {
    DragRecorder() = default;
    std::vector<std::string> events;
    void OnBeginDrag(Engine::PointerEventData&) override { events.push_back("begin"); }
    void OnDrag(Engine::PointerEventData&) override { events.push_back("drag"); }
    void OnEndDrag(Engine::PointerEventData&) override { events.push_back("end"); }
};
}  // namespace

TEST_F(PanelTest, BlockClickStopsPointerEventsAtItsObject) {
    auto* backdrop = Make("Backdrop");
    auto* rec = backdrop->AddComponent<ClickRecorder>();
    auto* body = Make("Body", backdrop->transform());
    body->AddComponent<BlockClick>();
    Engine::PointerEventData e;
    Engine::EventSystem::ExecuteHierarchy(body, e, &Engine::IPointerClickHandler::OnPointerClick);
    Engine::PointerEventData d;
    Engine::EventSystem::ExecuteHierarchy(body, d, &Engine::IPointerDownHandler::OnPointerDown);
    EXPECT_EQ(rec->clicks, 0);
    EXPECT_EQ(rec->downs, 0);
    // Sent straight to the backdrop to show that the recorder does react. Without this, the zeros
    // above could come from a recorder that hears nothing.
    Engine::PointerEventData direct;
    Engine::EventSystem::ExecuteHierarchy(backdrop, direct, &Engine::IPointerClickHandler::OnPointerClick);
    EXPECT_EQ(rec->clicks, 1);
}

TEST_F(PanelTest, NestedScrollHandsOffDragsAlongItsLockedAxis) {
    auto* list = Make("List");
    auto* outer = list->AddComponent<DragRecorder>();
    auto* strip = Make("Strip", list->transform());
    strip->AddComponent<Engine::RectTransform>();
    auto* inner = strip->AddComponent<NestedScrollRect>();
    inner->horizontal = true;
    inner->vertical = false;
    struct Case {
        Engine::Vector2 delta;
        bool handed;
    };
    // The inner rect scrolls sideways only, so a drag goes to the parent when its vertical part is
    // the larger: 5 against 1 is handed on, 1 against 5 is not. A tie of 3 and 3 stays inside, and
    // the sign does not matter, as -9 against -2 shows.
    const Case cases[] = {{{1, 5}, true}, {{5, 1}, false}, {{3, 3}, false}, {{-2, -9}, true}};
    for (const Case& c : cases) {
        outer->events.clear();
        Engine::PointerEventData e;
        e.delta = c.delta;
        inner->OnBeginDrag(e);
        EXPECT_EQ(inner->RoutingToParent(), c.handed) << c.delta.x << "," << c.delta.y;
        inner->OnDrag(e);
        inner->OnEndDrag(e);
        // The same rect serves all cases, so a flag left set here would send the next drag to the
        // wrong receiver.
        EXPECT_FALSE(inner->RoutingToParent());
        const std::vector<std::string> handedOn{"begin", "drag", "end"};
        EXPECT_EQ(outer->events, c.handed ? handedOn : std::vector<std::string>());
    }
}

TEST(SafeAreaMatchTest, AspectThresholds) {
    struct Case {
        float aspect;
        float match;
    };
    // The cases pin the limits from both sides: 0.45 still gives 0.4 while 0.46 gives 0.5, and
    // 0.549 gives 0.5 while 0.55 gives 1. The results are compared exactly, without a tolerance.
    const Case cases[] = {{0.5f, 0.5f}, {0.45f, 0.4f}, {0.55f, 1.0f}, {9.0f / 16.0f, 1.0f},
                          {0.3f, 0.4f}, {0.46f, 0.5f}, {0.549f, 0.5f}};
    for (const Case& c : cases) EXPECT_EQ(SafeAreaDetection::MatchForAspect(c.aspect), c.match) << c.aspect;
}

TEST_F(PanelTest, SafeAreaPanelCoversTheSafeAreaAndFollowsChanges) {
    Engine::Screen::SetSize(1080, 2340);
    // The values are x, y, width and height, so the top edge lies at 100 + 2100 = 2200. The
    // anchors become 100/2340 and 2200/2340 of the screen height.
    Engine::Screen::SetSafeArea({0, 100, 1080, 2100});
    auto* canvas = Make("Canvas");
    canvas->AddComponent<Engine::CanvasScaler>();
    canvas->AddComponent<SafeAreaDetection>();
    auto* area = Make("Area", canvas->transform());
    auto* rect = area->AddComponent<Engine::RectTransform>();
    area->AddComponent<SafeAreaPanel>();
    // Checked without a Step, so the panel must fit itself as soon as it is added.
    EXPECT_FLOAT_EQ(rect->AnchorMin().y, 100.0f / 2340);
    EXPECT_FLOAT_EQ(rect->AnchorMax().x, 1.0f);
    EXPECT_FLOAT_EQ(rect->AnchorMax().y, 2200.0f / 2340);
    int raised = 0;
    auto id = SafeAreaDetection::OnSafeAreaChanged().AddListener([&](Engine::Vector4) { ++raised; });
    Step(2);
    EXPECT_EQ(raised, 0);  // not at creation, not without a change
    Engine::Screen::SetSafeArea({0, 0, 1080, 2340});
    Step();
    EXPECT_EQ(raised, 1);
    EXPECT_FLOAT_EQ(rect->AnchorMin().y, 0.0f);
    // The event is static and the listener refers to a local counter, so it has to go before the
    // test returns.
    SafeAreaDetection::OnSafeAreaChanged().RemoveListener(id);
    // The screen size is static state as well. This leaves 1080 by 1920 for whatever runs next in
    // the process.
    Engine::Screen::SetSize(1080, 1920);
}

TEST_F(PanelTest, ValueViewShowsPlainDecimalAndHides) {
    auto* go = Make("Price");
    auto* label = Make("Text", go->transform())->AddComponent<Engine::Label>();
    auto* view = go->AddComponent<Common::IntValueView>();
    view->text = label;
    // Hidden first, so that Show is seen to switch the object back on and not just to set the
    // text.
    view->Hide();
    EXPECT_FALSE(go->activeSelf());
    view->Show(12500);
    EXPECT_TRUE(go->activeSelf());
    EXPECT_EQ(label->Text(), "12500");
}
