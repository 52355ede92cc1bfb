// The main, game, level-complete and lose screens in the authored game scene, driven by taps.
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "GameSceneFixture.h"
#include "core/saves/CurrencySaveManager.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "hud/targets/Target.h"
#include "hud/targets/TargetPanel.h"
#include "hud/timer/TimerPanel.h"
#include "levels/LevelSpawner.h"
#include "screens/ChestOpen.h"
#include "screens/GamePanel.h"
#include "screens/LevelCompletePanel.h"
#include "engine/text/Strings.h"
#include "engine/ui/Joystick.h"
#include "screens/LosePanel.h"
#include "screens/PauseActions.h"
#include "screens/SettingsPanel.h"
#include "screens/StartControl.h"
#include "screens/UiConfetti.h"

using namespace Panels;
using Scripts::Events::LevelEventBus;
using Scripts::Events::LevelEventType;
using Slurp::Test::GameSceneTest;

namespace {

// Level events in the order they were published.
std::vector<LevelEventType>* g_events = nullptr;
// The bus is given plain function pointers, which carry no object, so both recorders reach the
// running test's list through g_events. They may run only while a ScreensTest exists, as the
// pointer is null otherwise.
void RecordPauseStarted() { g_events->push_back(LevelEventType::PauseStarted); }
void RecordPauseFinished() { g_events->push_back(LevelEventType::PauseFinished); }

// Each test gets its own empty event list. Recording is off until RecordPauses is called, which
// the tests do after booting, so the list holds only pauses from that point on.
class ScreensTest : public GameSceneTest {
protected:
    ScreensTest() { g_events = &events; }
    ~ScreensTest() override { g_events = nullptr; }
    void RecordPauses() {
        LevelEventBus::Subscribe(LevelEventType::PauseStarted, &RecordPauseStarted);
        LevelEventBus::Subscribe(LevelEventType::PauseFinished, &RecordPauseFinished);
    }
    // Boots at content level `level` shown as `display` and presses the start control.
    void BootAndStart(int level, int display) {
        // Saved before Boot, because the scene takes its level from the save as it starts.
        SaveLevel(level, display);
        ASSERT_TRUE(Boot());
        ClaimGrantIfShown();
        TapOn(PlayButton());
        // A failed ASSERT returns from this helper only; the calling test carries on with its next
        // line.
        ASSERT_TRUE(IsOpen(Find<GamePanel>())) << log.Dump();
    }
    // Needs a booted scene, since the start control is used without a null check. It returns the
    // button's rectangle, which serves both for taps and for finding the centre to press.
    static Engine::Component* PlayButton() {
        auto* start = Find<StartControl>();
        return start->transform()->Find("PlayButton")->gameObject()->GetComponent<Engine::RectTransform>();
    }
    static float PopupAlpha(const LevelCompletePanel* p) { return p->popup->Alpha(); }
    std::vector<LevelEventType> events;
};

}  // namespace

TEST(StarRule, SharesOfTimeLeftAtTheThresholds) {
    struct Case {
        float remaining, duration;
        int stars;
    };
    for (const Case& c : std::vector<Case>{{1000, 1000, 3},
                                           {667, 1000, 3},
                                           {666.9f, 1000, 2},
                                           {334, 1000, 2},
                                           {333.9f, 1000, 1},
                                           {0, 1000, 1},
                                           {-0.2f, 1000, 1},
                                           {0, 0, 1}})
        EXPECT_EQ(UI::TimerPanel::StarsFor(c.remaining / c.duration), c.stars) << c.remaining << " of " << c.duration;
}

// Each channel is multiplied by 255 and cut, not rounded: 0.5 gives 127.5, so 7F and not 80, and
// 0.1 gives 25.5, so 19 and not 1A. The alpha channel comes last.
TEST(BonusRibbon, ColourAsEightUppercaseHexDigitsCutToWholeBytes) {
    EXPECT_EQ(LevelCompletePanel::BonusRibbon(Engine::Color(1, 0.5f, 0, 1)), "<color=#FF7F00FF>BONUS LEVEL COMPLETE</color>");
    EXPECT_EQ(LevelCompletePanel::BonusRibbon(Engine::Color(0.1f, 0.2f, 0.3f, 0.5f)),
              "<color=#19334C7F>BONUS LEVEL COMPLETE</color>");
}

// Main screen by content level and shown level.
struct MainCase {
    // The level whose content is played, and the number the player sees. They differ above 20, as
    // in the row with content 10 shown as 21.
    int level, display;
    bool shop, tutorial, bonus;
};
// Every MainCase runs as a separate test with a fresh fixture, so each one boots its own scene
// from its own save.
class MainScreenByLevel : public GameSceneTest, public ::testing::WithParamInterface<MainCase> {};

TEST_P(MainScreenByLevel, ShopTutorialBadgeAndCaption) {
    const MainCase c = GetParam();
    SaveLevel(c.level, c.display);
    ASSERT_TRUE(Boot()) << log.Dump();
    MainPanel* main = Main();
    ASSERT_TRUE(IsOpen(main));
    EXPECT_EQ(main->levelText->Text(), "Level " + std::to_string(c.display));
    EXPECT_EQ(main->shopButton->gameObject()->activeSelf(), c.shop);
    // A hidden shop button must have no listener, and a visible one exactly one, so a press cannot
    // open the shop twice.
    EXPECT_EQ(main->shopButton->onClick.ListenerCount(), c.shop ? 1u : 0u);
    EXPECT_EQ(main->tutorial->activeSelf(), c.tutorial);
    EXPECT_EQ(main->bonusLevel->activeSelf(), c.bonus);
    EXPECT_EQ(main->settingButton->onClick.ListenerCount(), 1u);
}

// Shop and bonus follow the content level, not the shown one: content 10 shown as 21 has no shop,
// while content 11 shown as 11 has it.
INSTANTIATE_TEST_SUITE_P(Levels, MainScreenByLevel,
                         ::testing::Values(MainCase{1, 1, false, true, false}, MainCase{2, 2, false, false, false},
                                           MainCase{10, 21, false, false, false}, MainCase{11, 11, true, false, false},
                                           MainCase{14, 25, true, false, false}, MainCase{20, 20, true, false, true}));

TEST_F(ScreensTest, StartControlSwapsTheScreensAndSettingsFromTheMainScreenDoNotPause) {
    SaveLevel(4, 4);
    ASSERT_TRUE(Boot());
    RecordPauses();
    TapOn(Main()->settingButton.Get());
    EXPECT_TRUE(events.empty());
    ASSERT_TRUE(IsOpen(Main()));
    auto* settings = Find<Scripts::UI::Panels::SettingsPanel>();
    ASSERT_TRUE(IsOpen(settings));
    EXPECT_EQ(settings->titleText->Text(), "SETTINGS") << "the authored title";
    TapOn(settings->closeButton.Get());
    StepSeconds(0.5f);  // its closing clip
    EXPECT_FALSE(IsOpen(settings));
    TapOn(PlayButton());
    EXPECT_FALSE(IsOpen(Main()));
    EXPECT_TRUE(IsOpen(Find<GamePanel>()));
    EXPECT_TRUE(Spawner()->GameStarted());
}

TEST_F(ScreensTest, GameTutorialStaysUntilANewPress) {
    SaveLevel(1, 1);
    ASSERT_TRUE(Boot());
    // A finger already down when the game screen opens does not count...
    Engine::ScriptedInput::Press(1, CentreOf(PlayButton()));
    // Lets the press be taken in as already held before the game screen opens.
    Step(2);
    // Called directly instead of tapping the button, because finger 1 has to stay down while the
    // screen changes.
    Main()->StartGame();
    auto* game = Find<GamePanel>();
    ASSERT_TRUE(IsOpen(game));
    // Neither moving nor releasing the old finger may count as a new press, so the hint is checked
    // after both.
    Engine::ScriptedInput::Move(1, {300, 300});
    Step(10);
    EXPECT_TRUE(game->tutorial->activeSelf());
    Engine::ScriptedInput::Release(1, {300, 300});
    Step(2);
    EXPECT_TRUE(game->tutorial->activeSelf());
    // ...a new one does, for good.
    Engine::ScriptedInput::Tap(2, {400, 400});
    Step(3);
    EXPECT_FALSE(game->tutorial->activeSelf());
}

// Never "drag to move" over the celebration: the hint goes when the level is done.
TEST_F(ScreensTest, GameTutorialGoesWhenPlayEnds) {
    BootAndStart(1, 1);
    auto* game = Find<GamePanel>();
    ASSERT_TRUE(game->tutorial->activeSelf());
    Spawner()->SetLevelFinished(true);
    Step(2);
    EXPECT_FALSE(game->tutorial->activeSelf());
}

TEST_F(ScreensTest, GameTutorialIsGoneFromLevelThree) {
    BootAndStart(3, 3);
    EXPECT_FALSE(Find<GamePanel>()->tutorial->activeSelf());
}

TEST_F(ScreensTest, PauseButtonPausesOnceAndResumesOnce) {
    BootAndStart(5, 5);
    RecordPauses();
    auto* game = Find<GamePanel>();
    ASSERT_FALSE(game->tutorial->activeSelf());
    TapOn(game->settingsButton.Get());
    // Stops the test on an empty list, since front() on an empty vector is undefined.
    ASSERT_GE(events.size(), 1u);
    EXPECT_EQ(events.front(), LevelEventType::PauseStarted);
    // Closing the settings screen (at once here when the build has none) resumes exactly once.
    Manager().CloseAll();
    Step(2);
    // The whole list is compared, so a second start or a second finish would fail as well.
    EXPECT_EQ(events, (std::vector<LevelEventType>{LevelEventType::PauseStarted, LevelEventType::PauseFinished}));
}

// Times count from the opening: the pop-up is invisible at 1.4 s and fully shown by 1.9 s, and the
// continue button is still locked at 3.4 s and free by 3.6 s. Changing the delays on the panel
// means moving these samples too.
TEST_F(ScreensTest, CompleteScreenRevealsThenUnlocksContinue) {
    BootAndStart(2, 2);
    auto* done = Find<LevelCompletePanel>();
    // Read before the screen opens, as this is the amount the screen is expected to show.
    const int coinsAtOpen = Spawner()->Coins();
    Manager().Open<LevelCompletePanel>();
    Step(1);
    EXPECT_TRUE(IsOpen(done));
    EXPECT_EQ(PopupAlpha(done), 0.0f);
    EXPECT_TRUE(done->confetti->activeSelf());
    EXPECT_TRUE(done->confetti->GetComponent<UiConfetti>()->Playing());
    EXPECT_EQ(done->ribbonText->Text(), "LEVEL 2 COMPLETE");
    StepSeconds(1.4f);
    EXPECT_EQ(PopupAlpha(done), 0.0f);
    StepSeconds(0.5f);  // 1.9 s: revealed by the open clip
    EXPECT_GT(PopupAlpha(done), 0.99f);
    EXPECT_FALSE(done->nextLevel->Interactable());
    // Nothing published LevelCompleted here: the coins counted when the screen opened.
    EXPECT_EQ(done->coinsText->Text(), std::to_string(coinsAtOpen));
    StepSeconds(1.5f);  // 3.4 s
    EXPECT_FALSE(done->nextLevel->Interactable());
    StepSeconds(0.2f);  // 3.6 s
    EXPECT_TRUE(done->nextLevel->Interactable());
}

TEST_F(ScreensTest, StarsFlyInOneAfterAnotherAndComeToRest) {
    BootAndStart(2, 2);
    auto* done = Find<LevelCompletePanel>();
    ASSERT_GE(done->stars.size(), 3u);
    std::vector<Engine::Vector2> rest;
    for (auto& s : done->stars) rest.push_back(s->AnchoredPosition());
    auto* timer = Find<UI::TimerPanel>();
    if (!timer) GTEST_SKIP() << "the game scene has no timer panel yet";
    timer->Setup(300, false);  // nearly all the time is left: three stars
    Manager().Open<LevelCompletePanel>();
    LevelEventBus::Publish(LevelEventType::LevelCompleted);  // the pay hands the stars over
    EXPECT_EQ(done->StarsShown(), 3);
    auto shown = [&] {
        int n = 0;
        for (auto& s : done->stars) n += s->gameObject()->activeSelf();
        return n;
    };
    // Shown at 0.5 s, about 1.2 s and about 1.9 s after the reveal at 1.5 s.
    StepSeconds(1.9f);
    EXPECT_EQ(shown(), 0);
    StepSeconds(0.2f);  // 2.1 s
    EXPECT_EQ(shown(), 1);
    EXPECT_NEAR(done->stars[0]->AnchoredPosition().y, rest[0].y + done->initialPosition.y, 1.0f);
    EXPECT_NEAR(done->stars[0]->transform()->LocalScale().x, done->enlargedScale.x, 1e-4f);
    StepSeconds(0.7f);  // 2.8 s
    EXPECT_EQ(shown(), 2);
    StepSeconds(0.7f);  // 3.5 s
    EXPECT_EQ(shown(), 3);
    StepSeconds(1.5f);  // 5 s: the last flight ended at about 4.6 s
    for (size_t i = 0; i < 3; ++i) {
        auto* t = done->stars[i]->transform();
        EXPECT_NEAR(done->stars[i]->AnchoredPosition().x, rest[i].x, 0.5f);
        EXPECT_NEAR(done->stars[i]->AnchoredPosition().y, rest[i].y, 0.5f);
        EXPECT_NEAR(t->LocalScale().x, 1.0f, 1e-3f);
        EXPECT_NEAR(std::fabs(t->LocalRotation().w), 1.0f, 1e-3f) << "a full turn ends upright";
    }
    EXPECT_EQ(done->timerText->Text().size(), 5u) << done->timerText->Text();
}

TEST_F(ScreensTest, ContinueAndRetryReloadTheGameScene) {
    for (bool lose : {false, true}) {
        SCOPED_TRACE(lose ? "retry" : "continue");
        if (!lose) BootAndStart(6, 6);
        else {
            TapOn(PlayButton());
            ASSERT_TRUE(IsOpen(Find<GamePanel>()));
        }
        MainPanel* before = Main();  // the continue's scene, still on its main screen
        Engine::Button* button = nullptr;
        if (lose) {
            Manager().Open<LosePanel>();
            Step(1);
            EXPECT_FALSE(IsOpen(Find<GamePanel>())) << "the lose screen closes the game screen";
            StepSeconds(0.5f);
            button = Find<LosePanel>()->retryButton.Get();
        } else {
            Manager().Open<LevelCompletePanel>();
            StepSeconds(3.7f);
            button = Find<LevelCompletePanel>()->nextLevel.Get();
        }
        TapOn(button);
        ASSERT_TRUE(WaitForGameScene());
        EXPECT_NE(Main(), before) << "a fresh scene";
        EXPECT_EQ(IsOpen(Main()), !lose) << "a retry goes straight into play";
        EXPECT_EQ(Spawner()->LevelNumber(), 6) << "nothing was completed, so nothing advanced";
    }
}

// The keyboard: Space starts, a movement key hides the hint, Esc pauses and Esc again resumes,
// Space is ignored while the pause covers the screen, and Enter retries a lost level.
TEST_F(ScreensTest, KeysStartPauseResumeAndRetry) {
    SaveLevel(1, 1);
    ASSERT_TRUE(Boot());
    RecordPauses();
    Engine::ScriptedInput::KeyPress("space");
    Step(3);
    auto* game = Find<GamePanel>();
    ASSERT_TRUE(IsOpen(game)) << "space pressed the play button";
    ASSERT_TRUE(game->tutorial->activeSelf());
    Engine::ScriptedInput::KeyDown("left");
    Step(2);
    Engine::ScriptedInput::KeyUp("left");
    EXPECT_FALSE(game->tutorial->activeSelf()) << "moving by keys hides the hint";

    Engine::ScriptedInput::KeyPress("escape");
    Step(3);
    auto* settings = Find<Scripts::UI::Panels::SettingsPanel>();
    ASSERT_TRUE(IsOpen(settings));
    EXPECT_EQ(settings->titleText->Text(), "Pause");
    EXPECT_EQ(events, (std::vector<LevelEventType>{LevelEventType::PauseStarted}));
    Engine::ScriptedInput::KeyPress("escape");
    StepSeconds(0.6f);
    EXPECT_FALSE(IsOpen(settings));
    EXPECT_EQ(events, (std::vector<LevelEventType>{LevelEventType::PauseStarted, LevelEventType::PauseFinished}));

    Manager().Open<LosePanel>();
    StepSeconds(0.6f);
    MainPanel* before = Main();
    Engine::ScriptedInput::KeyPress("escape");  // no pause over the lose screen
    Step(3);
    EXPECT_FALSE(IsOpen(settings));
    Engine::ScriptedInput::KeyPress("return");
    Step(2);
    ASSERT_TRUE(WaitForGameScene());
    EXPECT_NE(Main(), before) << "enter pressed retry";
}

// One to six target cards on a 9:16 phone and on a tall 9:19.5 one with a notch: every card is
// inside the safe area, and no card overlaps another, the timer, the pause button or the level
// badge.
TEST_F(ScreensTest, TargetCardsFitOnEveryPhoneShape) {
    struct Phone {
        int width, height, notch;  // pixels
    };
    // One name per card, so raising the limit of six in the loop below needs more names here.
    const char* names[] = {"Maki", "Nigiri", "Bowl", "Edamame", "Tamago", "Shrimp"};
    BootAndStart(5, 5);
    for (Phone phone : {Phone{1080, 1920, 0}, Phone{1080, 2340, 130}, Phone{720, 1560, 90}}) {
        SCOPED_TRACE(std::to_string(phone.width) + "x" + std::to_string(phone.height));
        Engine::Screen::SetSize(phone.width, phone.height);
        // Given as x, y, width and height with y running upwards: 40 pixels are kept free at the
        // bottom and the notch at the top. On the 2340 pixel phone the height is 2340 - 130 - 40 =
        // 2170, so the area ends at y = 2210.
        Engine::Screen::SetSafeArea(
            {0, 40, static_cast<float>(phone.width), static_cast<float>(phone.height - phone.notch - 40)});
        // Gives the layout time to follow the new screen size before any rectangle is read.
        Step(2);
        auto* real = Find<UI::TargetPanel>();
        ASSERT_NE(real, nullptr);
        // A missing path is recorded as a failure and gives an empty rectangle, so the test goes
        // on without using a null pointer. ASSERT cannot be used here, because the lambda returns
        // a value.
        auto hudRect = [](const char* path) {
            Engine::Transform* t = Find<GamePanel>()->transform()->Find(path);
            EXPECT_NE(t, nullptr) << path;
            return t ? t->GetComponent<Engine::RectTransform>()->WorldRect() : Engine::UiRect{};
        };
        // The order counts: the pair check at the end of the loop skips pairs by their index in
        // this array.
        const Engine::UiRect others[] = {hudRect("TimerPanel/Pill"), hudRect("TimerPanel/Bar"), hudRect("SettingsButton"),
                                         hudRect("PlayerPanel/Badge"), hudRect("PlayerPanel/Back")};
        const Engine::Vector4 safe = Engine::Screen::SafeArea();
        // The comparisons are strict, so rectangles that only share an edge do not overlap: one
        // from 0 to 100 and one from 100 to 200 pass.
        auto overlaps = [](const Engine::UiRect& a, const Engine::UiRect& b) {
            return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
        };
        for (int n = 1; n <= 6; ++n) {
            SCOPED_TRACE(std::to_string(n) + " targets");
            auto tpl = Engine::Resources::Load<Engine::Template>("Scenes/Hud/TargetPanel");
            // A separate copy is set up for each number of cards, under the same parent as the
            // scene's own panel, so it is laid out in the same space.
            Engine::GameObject* g = Engine::Instantiate(tpl->Root(), real->transform()->Parent(), false);
            auto* panel = g->GetComponent<UI::TargetPanel>();
            std::vector<Data::CollectibleTarget> targets;
            for (int i = 0; i < n; ++i) targets.push_back({names[i], 3});
            panel->Setup(targets, "Test");
            Step(1);
            std::vector<Engine::UiRect> cards;
            for (const auto& card : panel->Targets()) cards.push_back(card->GetComponent<Engine::RectTransform>()->WorldRect());
            for (size_t i = 0; i < cards.size(); ++i) {
                const Engine::UiRect& c = cards[i];
                // Half a pixel of slack absorbs rounding in the layout. The left, right and top
                // edges are checked against the safe area, the sides on which these cards could
                // leave it.
                EXPECT_GE(c.x, safe.x - 0.5f) << i;
                EXPECT_LE(c.x + c.width, safe.x + safe.z + 0.5f) << i;
                EXPECT_LE(c.y + c.height, safe.y + safe.w + 0.5f) << i;
                // A row must not be made to fit by shrinking its cards without limit: on a 1080
                // pixel screen each stays wider than 97 pixels.
                EXPECT_GT(c.width, 0.09f * static_cast<float>(phone.width)) << "still readable";
                for (size_t j = i + 1; j < cards.size(); ++j) EXPECT_FALSE(overlaps(c, cards[j])) << i << " and " << j;
                for (const Engine::UiRect& o : others) EXPECT_FALSE(overlaps(c, o)) << i;
            }
            // Removed at once, so the cards of this round are gone before the next copy is laid
            // out.
            Engine::Object::DestroyImmediate(g);
        }
        // Entries 0 and 1 are both parts of the timer, and 3 and 4 both parts of the player panel,
        // so these two pairs may overlap. All other pairs may not.
        for (size_t a = 0; a < std::size(others); ++a)
            for (size_t b = a + 1; b < std::size(others); ++b)
                if (!(a == 0 && b == 1) && !(a >= 3 && b >= 3)) {
                    EXPECT_FALSE(overlaps(others[a], others[b])) << a << " and " << b;
                }
    }
}

// Around the thumb: on every phone shape, upright and turned, the joystick's area and the stick
// itself, wherever the finger lands (down to the area's corners), never cover a booster button.
TEST_F(ScreensTest, TheJoystickNeverCoversTheBoosterButtons) {
    struct Phone {
        int width, height, notch;  // pixels
    };
    BootAndStart(9, 9);  // all four boosters unlocked
    auto overlaps = [](const Engine::UiRect& a, const Engine::UiRect& b) {
        return a.x < b.x + b.width && b.x < a.x + a.width && a.y < b.y + b.height && b.y < a.y + a.height;
    };
    for (Phone phone : {Phone{1080, 1920, 0}, Phone{1080, 2340, 130}, Phone{720, 1560, 90}, Phone{1920, 1080, 0},
                        Phone{2340, 1080, 0}}) {
        SCOPED_TRACE(std::to_string(phone.width) + "x" + std::to_string(phone.height));
        Engine::Screen::SetSize(phone.width, phone.height);
        Engine::Screen::SetSafeArea({0, 40, static_cast<float>(phone.width), static_cast<float>(phone.height - phone.notch - 40)});
        Step(2);
        std::vector<Engine::UiRect> buttons;
        Engine::Transform* strip = Find<GamePanel>()->transform()->Find("BoostPanel");
        ASSERT_NE(strip, nullptr);
        for (Engine::Transform* b : strip->Children())
            if (b->gameObject()->activeSelf() && b->gameObject()->Name().rfind("Button", 0) == 0)
                buttons.push_back(b->GetComponent<Engine::RectTransform>()->WorldRect());
        ASSERT_EQ(buttons.size(), 4u);
        auto* stick = Find<Engine::FloatingJoystick>();
        ASSERT_NE(stick, nullptr);
        const Engine::UiRect area = stick->GetComponent<Engine::RectTransform>()->WorldRect();
        for (const Engine::UiRect& b : buttons) EXPECT_FALSE(overlaps(area, b)) << "the area starts above the strip";
        for (Engine::Vector2 at : {Engine::Vector2(area.x + 1, area.y + 1), Engine::Vector2(area.x + area.width - 1, area.y + 1),
                                   Engine::Vector2(area.x + area.width * 0.5f, area.y + 2)}) {
            Engine::ScriptedInput::Press(7, at);
            Step(2);
            const Engine::UiRect drawn = stick->background->WorldRect();
            EXPECT_GE(drawn.y, area.y - 0.5f) << "the stick stays in its area";
            for (const Engine::UiRect& b : buttons) EXPECT_FALSE(overlaps(drawn, b)) << at.x << "," << at.y;
            Engine::ScriptedInput::Release(7, at);
            Step(2);
        }
    }
}

// The lose card shows how close the player came: a cell per target still open with what was
// missing, and words that tell the truth about it.
TEST_F(ScreensTest, TheLoseCardShowsTheTargetsLeft) {
    BootAndStart(5, 5);
    auto* targets = Find<UI::TargetPanel>();
    int open = 0, left = 0;
    for (const auto& card : targets->Targets())
        if (card->Count() > 0) ++open, left += card->Count();
    ASSERT_GT(open, 0);
    Manager().Open<LosePanel>();
    StepSeconds(1.0f);
    auto* lose = Find<LosePanel>();
    EXPECT_EQ(lose->CellsShown(), open);
    EXPECT_EQ(lose->targetsRow->ChildCount(), open);
    // Nothing was found yet: no "so close", but how many are left.
    EXPECT_EQ(lose->messageText->Text(), Engine::Strings::Format("lose.targetsLeft", {static_cast<long long>(left)}));
    EXPECT_EQ(lose->hintText->Text(), "Grow first, then go again!");
    EXPECT_EQ(LosePanel::LeftMessage(1), "Just 1 left!");
    EXPECT_EQ(LosePanel::LeftMessage(4), "Only 4 left!");
    auto* dim = lose->transform()->Find("Dim");
    ASSERT_NE(dim, nullptr);
    EXPECT_GT(dim->GetComponent<Engine::CanvasGroup>()->Alpha(), 0.95f) << "the dim has faded in";
}

// TRY AGAIN goes straight back into play: no decorative phase of the loading bar, no main
// screen to tap through. A level switch (any other reload) still shows both.
TEST_F(ScreensTest, RetryGoesStraightBackIntoPlay) {
    BootAndStart(5, 5);
    Manager().Open<LosePanel>();
    StepSeconds(0.5f);
    int frames = 0;
    LosePanel::Retry();
    ASSERT_TRUE(Controller()->IsLoading());
    while (Controller()->IsLoading() && frames < 600) Step(), ++frames;
    EXPECT_LT(frames, 30) << "the reload shows no fixed 0.6 s phase";
    Step(3);
    ASSERT_NE(Spawner(), nullptr);
    EXPECT_TRUE(Spawner()->GameStarted()) << "play starts without the main screen";
    EXPECT_TRUE(IsOpen(Find<GamePanel>()));
    EXPECT_FALSE(IsOpen(Main()));
    EXPECT_EQ(SavedLevel(), 5) << "the same level";

    Controller()->ReloadScene(1);  // not a retry: the main screen waits for the player again
    ASSERT_TRUE(WaitForGameScene());
    Step(3);
    EXPECT_FALSE(Spawner()->GameStarted());
    EXPECT_TRUE(IsOpen(Main()));
}

// The pause card: Resume, Restart and Home over a running level, none of them from the main
// screen's settings. Resume plays on, Restart goes straight back into the same level, Home
// lands on the main screen.
TEST_F(ScreensTest, ThePauseCardResumesRestartsAndGoesHome) {
    BootAndStart(5, 5);
    auto openPause = [this] {
        Find<GamePanel>()->OpenSettings();
        StepSeconds(0.6f);
        auto* actions = Find<PauseActions>();
        EXPECT_TRUE(IsOpen(actions)) << "the pause card shows its row";
        EXPECT_EQ(Engine::Time::TimeScale(), 0.0f);
        return actions;
    };
    PauseActions* actions = openPause();
    ASSERT_FALSE(actions->pushedDown.empty());
    const float pushedY = actions->pushedDown[0]->AnchoredPosition().y;
    TapOn(actions->resumeButton.Get());
    StepSeconds(0.6f);
    EXPECT_FALSE(IsOpen(Find<Scripts::UI::Panels::SettingsPanel>()));
    EXPECT_GT(Engine::Time::TimeScale(), 0.0f) << "play goes on";

    MainPanel* before = Main();
    TapOn(openPause()->restartButton.Get());
    ASSERT_TRUE(Rt().StepUntil([&] { return Main() != before && !Controller()->IsLoading(); }, 600));
    Step(3);
    EXPECT_TRUE(Spawner()->GameStarted()) << "straight back into play";
    EXPECT_EQ(Spawner()->LevelNumber(), 5);
    EXPECT_GT(Engine::Time::TimeScale(), 0.0f) << "not frozen";

    before = Main();
    TapOn(openPause()->homeButton.Get());
    ASSERT_TRUE(Rt().StepUntil([&] { return Main() != before && !Controller()->IsLoading(); }, 600));
    Step(3);
    EXPECT_TRUE(IsOpen(Main())) << "home: the main screen";
    EXPECT_FALSE(Spawner()->GameStarted());

    Main()->OpenSettings();
    StepSeconds(0.6f);
    EXPECT_FALSE(IsOpen(Find<PauseActions>())) << "no pause row outside play";
    EXPECT_NEAR(Find<PauseActions>()->pushedDown[0]->AnchoredPosition().y, pushedY + 140.0f, 0.5f)
        << "the pills below take the row's place";
}

// "So close!" only when more than half of the targets were found; otherwise the count left.
TEST(LoseWords, SoCloseOnlyWhenMostAreDone) {
    const std::tuple<int, int, const char*, const char*> cases[] = {
        {12, 12, "lose.targetsLeft", "lose.growFirst"}, {6, 12, "lose.targetsLeft", "lose.growFirst"},
        {5, 12, "lose.soCloseTitle", "lose.left"},      {1, 3, "lose.soCloseTitle", "lose.left"},
        {0, 3, "lose.outOfTime", "lose.growFirst"},
    };
    for (auto [left, required, message, hint] : cases) {
        const LosePanel::Words w = LosePanel::WordsFor(left, required);
        EXPECT_EQ(w.message, message) << left << " of " << required;
        EXPECT_EQ(w.hint, hint) << left << " of " << required;
    }
    EXPECT_EQ(Engine::Strings::Format("lose.targetsLeft", {12LL}), "12 targets left");
    EXPECT_EQ(Engine::Strings::Format("lose.soCloseTitle", {}), "So close!");
}

// A completed level: the earned coins fly from the coins row into the wallet pill, which counts
// from the balance before the level up to the new one as they land.
TEST_F(ScreensTest, EarnedCoinsFlyIntoTheWallet) {
    BootAndStart(2, 2);
    for (const auto& card : Find<UI::TargetPanel>()->Targets())
        for (int i = card->Count(); i > 0; --i)
            Scripts::Events::TargetEventBus::Publish(Scripts::Events::TargetEventType::EdibleCollect, card->gameObject()->Name());
    ASSERT_TRUE(Find<UI::TargetPanel>()->IsLevelFinished()) << Find<UI::TargetPanel>()->Targets().size();
    StepSeconds(3.2f);  // the complete screen is open and revealed
    auto* done = Find<LevelCompletePanel>();
    ASSERT_TRUE(IsOpen(done));
    ASSERT_GT(done->CoinsShown(), 0);
    ASSERT_TRUE(IsOpen(done->wallet.Get()));
    const int balance =
        Scripts::Core::ServiceLocator::GetService<Scripts::Core::Saves::CurrencySaveManager>().CurrencySaveData().Money();
    EXPECT_EQ(done->walletText->Text(), std::to_string(balance - done->CoinsShown())) << "the balance before the level";
    StepSeconds(4.0f);
    EXPECT_EQ(done->CoinsFlown(), std::min(10, done->CoinsShown()));
    EXPECT_EQ(done->CoinsLanded(), done->CoinsFlown());
    EXPECT_EQ(done->walletText->Text(), std::to_string(balance));
}

// The completion screen shows the coins the level paid, whichever way round things happen: the
// screen opens before the level completes (after the targets) or after it (a time-out), and the
// spawner, which pays, hears the completion first or last of its listeners.
class CompletionOrderTest : public ScreensTest, public testing::WithParamInterface<std::tuple<bool, bool>> {};

TEST_P(CompletionOrderTest, TheCompletionShowsTheCoinsPaid) {
    const auto [openFirst, spawnerLast] = GetParam();
    BootAndStart(2, 2);
    auto& wallet = Scripts::Core::ServiceLocator::GetService<Scripts::Core::Saves::CurrencySaveManager>().CurrencySaveData();
    const int before = wallet.Money();
    if (openFirst) Manager().Open<LevelCompletePanel>();
    if (spawnerLast) {
        auto* spawner = Find<Gameplay::LevelSpawner>();
        ASSERT_NE(spawner, nullptr);
        const Scripts::Events::Listener<> pay(spawner, &Gameplay::LevelSpawner::LevelCompleted);
        LevelEventBus::Unsubscribe(LevelEventType::LevelCompleted, pay);
        LevelEventBus::Subscribe(LevelEventType::LevelCompleted, pay);
    }
    LevelEventBus::Publish(LevelEventType::LevelCompleted);
    const int paid = wallet.Money() - before, paidBalance = wallet.Money();
    // The clock set again and the wallet changed after the pay (a read-back would now find no
    // time and one star, and another balance) change nothing on the card: it shows what the
    // level was paid.
    auto* timer = Find<UI::TimerPanel>();
    ASSERT_NE(timer, nullptr);
    timer->StopTimer();
    timer->Setup(0.0f, false);
    wallet.AdjustMoney(-5, false);
    if (!openFirst) Manager().Open<LevelCompletePanel>();
    StepSeconds(3.2f);  // revealed, the coins on the card
    auto* done = Find<LevelCompletePanel>();
    ASSERT_TRUE(IsOpen(done));
    EXPECT_TRUE(done->CoinsRevealed());
    EXPECT_GT(done->CoinsShown(), 0);
    EXPECT_EQ(done->CoinsShown(), paid);
    EXPECT_EQ(done->StarsShown(), 3) << "the whole time was left at the completion";
    EXPECT_EQ(done->StarsShown(), Spawner()->LastRecord().now.stars);
    StepSeconds(4.0f);  // the coins have flown into the wallet pill
    EXPECT_EQ(done->walletText->Text(), std::to_string(paidBalance)) << "the balance the pay left";
}

INSTANTIATE_TEST_SUITE_P(Orders, CompletionOrderTest, testing::Combine(testing::Bool(), testing::Bool()),
                         [](const testing::TestParamInfo<std::tuple<bool, bool>>& i) {
                             return std::string(std::get<0>(i.param) ? "ScreenFirst" : "CompletionFirst") +
                                    (std::get<1>(i.param) ? "_SpawnerLast" : "_SpawnerFirst");
                         });

// The bonus level's chest wobbles and springs its lid open once the content shows.
TEST_F(ScreensTest, TheBonusChestOpens) {
    BootAndStart(20, 20);
    ASSERT_TRUE(Spawner()->BonusLevel());
    Manager().Open<LevelCompletePanel>();
    auto* done = Find<LevelCompletePanel>();
    // Just past the reveal at 1.5 s: the chest is showing by then, but its lid has not sprung yet.
    StepSeconds(1.6f);
    ASSERT_TRUE(done->chestImage->activeInHierarchy());
    auto* chest = done->chestImage->GetComponent<ChestOpen>();
    ASSERT_NE(chest, nullptr);
    // Must be read while the chest is closed, since the final check measures the lift from this
    // height.
    const float lidAtRest = chest->lid->AnchoredPosition().y;
    EXPECT_FALSE(chest->Opened());
    StepSeconds(1.3f);
    EXPECT_TRUE(chest->Opened());
    EXPECT_NEAR(chest->lid->AnchoredPosition().y, lidAtRest + chest->lidLift.y, 1.0f);
}
