#include <gtest/gtest.h>

#include <algorithm>

#include "core/CoreTest.h"
#include "core/events/EventBuses.h"
#include "core/panels/PanelManager.h"
#include "engine/ui/Label.h"
#include "engine/ui/Slider.h"
#include "hud/timer/BoostPanel.h"
#include "hud/timer/FreezeOverlay.h"
#include "hud/timer/TimerPanel.h"

using namespace Slurp::Test;
using Scripts::Events::LevelEventBus;
using Scripts::Events::LevelEventType;
using Scripts::Events::Listener;

namespace {
int s_lost = 0, s_completed = 0;
void CountLost() { ++s_lost; }
void CountCompleted() { ++s_completed; }
}  // namespace

class TimerPanelTest : public CoreTest {
protected:
    void SetUp() override {
        s_lost = s_completed = 0;
        timer = Make("TimerPanel")->AddComponent<UI::TimerPanel>();
        for (auto* slot : {&timer->slider1, &timer->slider2, &timer->slider3})
            *slot = Make("Slider", timer->transform())->AddComponent<Engine::Slider>();
        std::vector<Scripts::UI::Core::Panels::Panel*> panels{timer};
        using PanelManager = Scripts::UI::Core::Panels::PanelManager;
        Scripts::Core::ServiceLocator::RegisterService<PanelManager>(std::make_shared<PanelManager>(panels));
        LevelEventBus::Subscribe(LevelEventType::LevelLost, Listener<>(&CountLost));
        LevelEventBus::Subscribe(LevelEventType::LevelCompleted, Listener<>(&CountCompleted));
    }
    UI::TimerPanel* timer = nullptr;
};

TEST_F(TimerPanelTest, FormatsMinutesAndSeconds) {
    struct Case {
        float t;
        const char* text;
    };
    for (Case c : {Case{300, "05:00"}, Case{59.5f, "00:59"}, Case{0.5f, "00:00"}, Case{-0.2f, "00:00"}, Case{61, "01:01"}})
        EXPECT_EQ(UI::TimerPanel::FormatTime(c.t), c.text) << c.t;
}

TEST_F(TimerPanelTest, BarDrainsThirdByThirdAndStarsDrop) {
    timer->Setup(300, false);
    EXPECT_FALSE(timer->Running());
    timer->Run();
    Step(400, 0.25f);  // 100 s (frames longer than a third of a second are cut)
    EXPECT_NEAR(timer->slider3->Value(), 0.0f, 1e-3f);
    EXPECT_NEAR(timer->slider2->Value(), 100.0f, 1e-3f);
    EXPECT_EQ(timer->Stars(), 2);
    Step(400, 0.25f);  // 200 s
    EXPECT_NEAR(timer->slider2->Value(), 0.0f, 1e-3f);
    EXPECT_NEAR(timer->slider1->Value(), 100.0f, 1e-3f);
    EXPECT_EQ(timer->Stars(), 1);
    EXPECT_EQ(s_lost, 0);
}

TEST_F(TimerPanelTest, TimeOutLosesAnOrdinaryLevelAndCompletesABonusLevel) {
    timer->Setup(1, false);
    timer->Run();
    Step(10, 0.25f);
    EXPECT_EQ(s_lost, 1);
    EXPECT_EQ(s_completed, 0);
    EXPECT_FALSE(timer->Running());
    timer->Setup(1, true);
    EXPECT_FALSE(timer->slider1->gameObject()->activeSelf());
    timer->Run();
    Step(10, 0.25f);
    EXPECT_EQ(s_completed, 1);
    EXPECT_EQ(s_lost, 1);
}

// The countdown moves only when started, not paused and not frozen, whatever order the
// events come in: the end of a pause during a Freeze, or of a Freeze or a pause before the
// start, must not set it going.
TEST_F(TimerPanelTest, CountdownRunsOnlyWhenStartedNotPausedAndNotFrozen) {
    using E = LevelEventType;
    const E Start = E::LevelStarted;  // stands for Run() in the scripts below
    struct Case {
        const char* name;
        std::vector<E> script;
        bool running;
    };
    const std::vector<Case> cases = {
        {"not started", {}, false},
        {"started", {Start}, true},
        {"freeze ends before the start", {E::FreezeStarted, E::FreezeFinished}, false},
        {"pause ends before the start", {E::PauseStarted, E::PauseFinished}, false},
        {"paused", {Start, E::PauseStarted}, false},
        {"pause over", {Start, E::PauseStarted, E::PauseFinished}, true},
        {"pause during a freeze", {Start, E::FreezeStarted, E::PauseStarted, E::PauseFinished}, false},
        {"freeze over after the pause", {Start, E::FreezeStarted, E::PauseStarted, E::PauseFinished, E::FreezeFinished}, true},
        {"freeze ends during a pause", {Start, E::PauseStarted, E::FreezeStarted, E::FreezeFinished}, false},
        {"started while frozen (a free Freeze)", {E::FreezeStarted, Start}, false},
        {"free Freeze over", {E::FreezeStarted, Start, E::FreezeFinished}, true},
    };
    for (const Case& c : cases) {
        timer->Setup(60, false);
        timer->StopTimer();
        timer->UnFreeze();
        timer->UnPause();
        for (E e : c.script) {
            if (e == Start) timer->Run();
            else LevelEventBus::Publish(e);
        }
        EXPECT_EQ(timer->Running(), c.running) << c.name;
        Step(30, 0.1f);
        EXPECT_EQ(timer->TimeRemaining() < 60.0f, c.running) << c.name;
    }
}

TEST_F(TimerPanelTest, ABoostPanelWithoutButtonsStartsTheCountdown) {
    timer->Setup(60, false);
    auto* g = Make("BoostPanel");
    g->SetActive(false);
    g->AddComponent<UI::BoostPanel>();
    g->SetActive(true);
    EXPECT_TRUE(timer->Running());
    // Level 1 (no spawner: the level reads as level 1) hides the strip.
    EXPECT_FALSE(g->activeSelf());
    LevelEventBus::Publish(LevelEventType::FreezeStarted);
    EXPECT_TRUE(UI::FreezeOverlay::I()->gameObject()->activeSelf());
    LevelEventBus::Publish(LevelEventType::FreezeFinished);
    EXPECT_FALSE(UI::FreezeOverlay::I()->gameObject()->activeSelf());
}

// Completing the targets ends the countdown for good: neither the clock reaching zero nor a
// pause or freeze ending afterwards loses the level.
TEST_F(TimerPanelTest, AWonLevelIsNeverLost) {
    timer->Setup(2, false);
    timer->Run();
    Step(4, 0.25f);
    LevelEventBus::Publish(LevelEventType::TargetsCompleted);
    LevelEventBus::Publish(LevelEventType::PauseFinished);
    LevelEventBus::Publish(LevelEventType::FreezeFinished);
    Step(20, 0.25f);
    EXPECT_EQ(s_lost, 0);
    EXPECT_FLOAT_EQ(timer->TimeRemaining(), 1.0f);
}

// The last ten seconds are red and tick once a second, with a pulse that never accumulates.
TEST_F(TimerPanelTest, TheLastTenSecondsTurnRedAndTick) {
    timer->timerText = Make("Text", timer->transform())->AddComponent<Engine::Label>();
    timer->pulseTarget = timer->timerText->transform();
    timer->timerText->SetColor(Engine::Color::White());
    timer->Awake();  // takes the label's colour as the calm one
    timer->Setup(15, false);
    timer->Run();
    Step(19, 0.25f);  // 10.25 s left
    EXPECT_FALSE(timer->Urgent());
    EXPECT_EQ(timer->timerText->GetColor(), Engine::Color::White());
    float peak = 0.0f;
    for (int i = 0; i < 30; ++i) {
        Step(1, 0.1f);
        peak = std::max(peak, timer->pulseTarget->LocalScale().x);
    }
    EXPECT_TRUE(timer->Urgent());
    EXPECT_EQ(timer->timerText->GetColor(), timer->urgentColor);
    EXPECT_EQ(timer->Ticks(), 3);  // 10, 9 and 8 seconds
    EXPECT_GT(peak, 1.1f);
    EXPECT_LT(peak, 1.2f);
    Step(80, 0.1f);
    EXPECT_EQ(timer->Ticks(), 10);
    EXPECT_EQ(s_lost, 1);
}
