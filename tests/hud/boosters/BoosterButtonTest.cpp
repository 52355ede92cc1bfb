// Booster buttons and the buy pop-up, on hand-built objects: the lock, free offer and counter by
// level, what a press does in each state, a use's timer across pauses, and purchases.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/CoreTest.h"
#include "core/events/EventBuses.h"
#include "core/panels/PanelManager.h"
#include "core/saves/CurrencySaveManager.h"
#include "engine/core/GameObject.h"
#include "engine/services/Analytics.h"
#include "engine/storage/SaveStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/RectTransform.h"
#include "hud/boosters/CounterButtonBase.h"
#include "hud/offers/BuyBonusPanel.h"
#include "hud/timer/TimerPanel.h"
#include "screens/ArrowPanel.h"
#include "screens/OverlayPanel.h"

using namespace Slurp::Test;
using Scripts::Events::LevelEventBus;
using Scripts::Events::LevelEventType;
using Scripts::Events::Listener;
using PanelManager = Scripts::UI::Core::Panels::PanelManager;
using Scripts::Core::Saves::CurrencySaveManager;

namespace {

// Builds buttons, panels and services by hand and presses them through their Button components.
// What happens is gathered in one journal: timer starts and finishes come from the test button's
// overrides, pauses and stock changes from the event buses, so a test can compare both order and
// count. Stock sits in the save store under the booster's name and money in the wallet service; a
// test saves the stock before it makes the button. The journal is reached through this global
// because the bus listeners are free functions with no fixture to ask.
std::vector<std::string>* g_journal = nullptr;
void JournalPauseStarted() { g_journal->push_back("PauseStarted"); }
void JournalPauseFinished() { g_journal->push_back("PauseFinished"); }
void JournalBoostersChanged(const Scripts::Events::BoosterStock& s) {
    // Key and value go into one string, such as "BoostersChanged Magnet=3", so a wrong booster or
    // count fails the journal comparison.
    g_journal->push_back("BoostersChanged " + s.key + "=" + std::to_string(s.count));
}

// A booster button whose level and announcements the test controls.
class TestButton : public UI::CounterButtonBase {
public:
    // Read through CurrentLevel(), so it has to be set before Setup() decides between locked, free
    // and counter.
    int level = 1;

protected:
    void OnStartTimer() override { g_journal->push_back("start"); }
    void OnFinishTimer() override { g_journal->push_back("finish"); }
    int CurrentLevel() override { return level; }
};

// By default the booster unlocks at level 5, sells in packs of 2 for 100 coins and runs for 10 s.
// The count is the pack size a purchase adds, not the player's stock, which the save store holds.
std::shared_ptr<Data::BoosterData> Booster(Data::BoosterType type, int requiredLevel = 5, int count = 2, int price = 100,
                                           int duration = 10) {
    auto b = std::make_shared<Data::BoosterData>();
    b->type = type;
    b->requiredLevel = requiredLevel;
    b->count = count;
    b->price = price;
    b->timerDuration = duration;
    b->title = Data::BoosterName(type);
    return b;
}

}  // namespace

class BoosterButtonTest : public CoreTest {
protected:
    void SetUp() override {
        // Set before the listeners are subscribed and before a button exists, since they write
        // through the pointer without checking it.
        g_journal = &journal;
        analytics = &Engine::Analytics::UseMemoryBackend();
        auto* canvas = Make("Canvas");
        canvas->AddComponent<Engine::RectTransform>();
        timer = Make("TimerPanel", canvas->transform())->AddComponent<UI::TimerPanel>();
        // Set up but not started: the free offer test relies on the countdown waiting for a press.
        timer->Setup(60, false);
        overlay = Make("OverlayPanel", canvas->transform())->AddComponent<Panels::OverlayPanel>();
        auto* arrowObject = Make("ArrowPanel", canvas->transform());
        arrowObject->AddComponent<Engine::RectTransform>();
        arrow = arrowObject->AddComponent<Panels::ArrowPanel>();
        // Both start hidden, so when a test finds them open, a button has opened them.
        for (auto* p : std::vector<Scripts::UI::Core::Panels::Panel*>{overlay, arrow}) p->gameObject()->SetActive(false);
        buy = MakeBuyPanel(canvas->transform());
        strip = Make("Strip", canvas->transform());
        strip->AddComponent<Engine::RectTransform>();
        // Another child in the strip gives the sibling order something to be measured against when
        // the dim and the button are moved.
        Make("Sibling", strip->transform());
        using Scripts::Core::ServiceLocator;
        std::vector<Scripts::UI::Core::Panels::Panel*> panels{timer, overlay, arrow, buy};
        ServiceLocator::RegisterService<PanelManager>(std::make_shared<PanelManager>(panels));
        ServiceLocator::RegisterService<CurrencySaveManager>(std::make_shared<CurrencySaveManager>());
        LevelEventBus::Subscribe(LevelEventType::PauseStarted, Listener<>(&JournalPauseStarted));
        LevelEventBus::Subscribe(LevelEventType::PauseFinished, Listener<>(&JournalPauseFinished));
        Scripts::Events::BoosterEventBus::Subscribe(Scripts::Events::BoosterEventType::BoostersChanged,
                                                    Listener<const Scripts::Events::BoosterStock&>(&JournalBoostersChanged));
    }
    void TearDown() override {
        // The base teardown runs first, while the journal pointer is still valid, so anything that
        // reports during it has somewhere to write.
        CoreTest::TearDown();
        g_journal = nullptr;
    }

    UI::BuyBonusPanel* MakeBuyPanel(Engine::Transform* parent) {
        auto* go = Make("BuyBonusPanel", parent);
        // Deactivated before the component is added, so the panel is not active while its labels,
        // buttons and booster list are still unset.
        go->SetActive(false);
        auto* panel = go->AddComponent<UI::BuyBonusPanel>();
        auto label = [&](const char* name) {
            return Engine::Ref<Engine::Label>(Make(name, go->transform())->AddComponent<Engine::Label>());
        };
        panel->ribbonText = label("Ribbon");
        panel->countText = label("Count");
        panel->description = label("Description");
        panel->buttonText = label("ButtonText");
        panel->coinsText = label("Coins");
        panel->button = Make("BuyButton", go->transform())->AddComponent<Engine::Button>();
        panel->closeButton = Make("CloseButton", go->transform())->AddComponent<Engine::Button>();
        // Freeze is left out of the list; the test of a booster missing from the pop-up depends on
        // that.
        for (auto type : {Data::BoosterType::Enlarge, Data::BoosterType::Magnet, Data::BoosterType::Compass})
            panel->boosters.push_back(Booster(type));
        return panel;
    }

    // A button of booster `data` at `level`, with every authored part; Setup() as the strip does.
    TestButton* MakeButton(std::shared_ptr<Data::BoosterData> data, int level) {
        auto* go = Make("Button", strip->transform());
        // The button stays inactive until its parts are assigned and Setup() has run, then it is
        // switched on below.
        go->SetActive(false);
        go->AddComponent<Engine::RectTransform>();
        go->AddComponent<Engine::Button>();
        auto* b = go->AddComponent<TestButton>();
        // Must come before Setup(), which picks the lock, free or counter state by this level.
        b->level = level;
        auto part = [&](const char* name) { return Make(name, go->transform()); };
        b->counterPanel = part("CounterPanel");
        b->counter = Make("Counter", b->counterPanel->transform())->AddComponent<Engine::Label>();
        b->freePanel = part("FreePanel");
        b->icon = part("Icon");
        b->locker = part("Locker");
        b->requiredLevelText = Make("LevelText", b->locker->transform())->AddComponent<Engine::Label>();
        b->fillBg = part("FillBg");
        // The fill is hidden at first because it shows only while a use is running.
        b->fillBg->SetActive(false);
        b->timerFill = Make("TimerFill", b->fillBg->transform())->AddComponent<Engine::Image>();
        b->boosterData = std::move(data);
        b->Setup();
        go->SetActive(true);
        return b;
    }
    static void SaveStock(const std::string& key, int n) { Engine::SaveStore::Save(key, n); }
    // A key that was not saved reads as -99, so it cannot be mistaken for an empty stock of 0.
    static int Stock(const std::string& key) { return Engine::SaveStore::Load(key, -99); }
    static void GiveMoney(int n) {
        // A negative amount takes money away: GiveMoney(-50) turns 150 into 100.
        Scripts::Core::ServiceLocator::GetService<CurrencySaveManager>().CurrencySaveData().AdjustMoney(n, false);
    }
    static int Money() { return Scripts::Core::ServiceLocator::GetService<CurrencySaveManager>().CurrencySaveData().Money(); }
    // An unset reference counts as not shown, so a missing part does not crash the check.
    static bool Shown(const Engine::Ref<Engine::GameObject>& go) { return go && go->activeSelf(); }
    void Press(TestButton* b) { b->GetComponent<Engine::Button>()->Click(); }

    std::vector<std::string> journal;
    Engine::MemoryAnalytics* analytics = nullptr;
    UI::TimerPanel* timer = nullptr;
    Panels::OverlayPanel* overlay = nullptr;
    Panels::ArrowPanel* arrow = nullptr;
    UI::BuyBonusPanel* buy = nullptr;
    Engine::GameObject* strip = nullptr;
};

TEST_F(BoosterButtonTest, LockedBelowTheRequiredLevelFreeAtItCounterAbove) {
    SaveStock("Magnet", 2);
    struct Case {
        int level;
        bool locked, free;
        const char* counter;
    };
    // With a required level of 5, level 4 is locked, 5 is the free offer and 6 shows the counter.
    // The counter text is "2" in all three, even where its panel is hidden.
    for (Case c : {Case{4, true, false, "2"}, Case{5, false, true, "2"}, Case{6, false, false, "2"}}) {
        TestButton* b = MakeButton(Booster(Data::BoosterType::Magnet, 5), c.level);
        EXPECT_EQ(b->IsLocked(), c.locked) << c.level;
        EXPECT_EQ(b->IsFree(), c.free) << c.level;
        EXPECT_EQ(Shown(b->locker), c.locked) << c.level;
        EXPECT_EQ(Shown(b->icon), !c.locked) << c.level;
        EXPECT_EQ(Shown(b->freePanel), !c.locked && c.free) << c.level;
        EXPECT_EQ(Shown(b->counterPanel), !c.locked && !c.free) << c.level;
        EXPECT_EQ(b->counter->Text(), c.counter) << c.level;
        if (c.locked) {
            EXPECT_EQ(b->requiredLevelText->Text(), "Lv.5");
        }
        if (c.free) {
            // The arrow sits above the button, the dim just below it among its siblings.
            EXPECT_TRUE(arrow->IsOpen());
            EXPECT_EQ(arrow->transform()->Parent(), b->transform());
            EXPECT_FLOAT_EQ(arrow->GetComponent<Engine::RectTransform>()->AnchoredPosition().y,
                            UI::CounterButtonBase::ArrowHeight);
            EXPECT_TRUE(overlay->IsOpen());
            EXPECT_EQ(overlay->transform()->Parent(), strip->transform());
            // The dim directly precedes the button and the button is the strip's last child, so
            // the dim covers the other siblings but not the button itself.
            EXPECT_EQ(overlay->transform()->GetSiblingIndex() + 1, b->transform()->GetSiblingIndex());
            EXPECT_EQ(b->transform()->GetSiblingIndex(), strip->transform()->ChildCount() - 1);
        }
        Engine::Object::Destroy(b->gameObject());
        // A frame passes so the old button is gone before the next one is made; the sibling checks
        // count the strip's children.
        Step(1);
    }
    // A locked button ignores presses: no use, no buy pop-up.
    TestButton* locked = MakeButton(Booster(Data::BoosterType::Enlarge, 9), 3);
    Press(locked);
    EXPECT_TRUE(journal.empty());
    EXPECT_FALSE(buy->IsOpen());
    // An empty stock shows as "+" instead of "0", an invitation to buy.
    SaveStock("Compass", 0);
    EXPECT_EQ(MakeButton(Booster(Data::BoosterType::Compass, 3), 4)->counter->Text(), "+");
}

TEST_F(BoosterButtonTest, TheFreeOfferIsTakenEvenWithoutStockAndStartsTheCountdown) {
    // With no stock, a press on an ordinary unlocked button would open the buy pop-up, so a start
    // here can come only from the free offer.
    SaveStock("Magnet", 0);
    TestButton* b = MakeButton(Booster(Data::BoosterType::Magnet, 5), 5);
    EXPECT_FALSE(timer->Started()) << "the countdown waits for the free use";
    Press(b);
    EXPECT_EQ(journal, std::vector<std::string>{"start"});
    EXPECT_FALSE(buy->IsOpen()) << "the free offer never opens the buy pop-up";
    EXPECT_TRUE(timer->Running());
    EXPECT_EQ(Stock("Magnet"), 0) << "the free use costs nothing";
    EXPECT_FALSE(b->IsFree());
    EXPECT_TRUE(Shown(b->counterPanel));
    EXPECT_FALSE(Shown(b->freePanel));
    EXPECT_TRUE(Shown(b->fillBg));
    EXPECT_FALSE(overlay->gameObject()->activeSelf());
    EXPECT_FALSE(arrow->IsOpen());
    // Running, and no stock: the press offers more (with stock it would do nothing).
    Press(b);
    EXPECT_TRUE(buy->IsOpen());
    buy->closeButton->Click();
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "PauseStarted", "PauseFinished"}));
    // The tests step 60 frames to a second, so this is 11 s, past the booster's 10 s. The use
    // started by the free press must still finish after the pop-up's pause.
    Step(11 * 60);
    EXPECT_EQ(journal.back(), "finish");
    EXPECT_EQ(Stock("Magnet"), 0);
}

TEST_F(BoosterButtonTest, APaidUseSpendsOneAndTheStockNeverGoesBelowZero) {
    SaveStock("Enlarge", 2);
    // The last argument makes the use 1 s long, so the 90 frames (1.5 s) below end it before the
    // second press.
    TestButton* b = MakeButton(Booster(Data::BoosterType::Enlarge, 3, 2, 100, 1), 6);
    Press(b);
    EXPECT_EQ(b->Count(), 1);
    EXPECT_EQ(Stock("Enlarge"), 1);
    EXPECT_EQ(b->counter->Text(), "1");
    Step(90);
    Press(b);
    EXPECT_EQ(Stock("Enlarge"), 0);
    EXPECT_EQ(b->counter->Text(), "+");
    EXPECT_EQ(analytics->events.size(), 0u) << "the announcement is the subclass's";
    // A negative stock in the save counts as none.
    SaveStock("Compass", -3);
    // A stock of -3 is read as 0 and reported with its key and value, so a broken save is visible
    // in the log without reaching the counter.
    TestButton* c = MakeButton(Booster(Data::BoosterType::Compass, 3), 6);
    EXPECT_EQ(c->Count(), 0);
    EXPECT_EQ(c->counter->Text(), "+");
    EXPECT_TRUE(log.Contains("\"Compass\" is -3"));
}

TEST_F(BoosterButtonTest, AUseKeepsItsTimeOverPausesThatPairUp) {
    SaveStock("Freeze", 3);
    TestButton* b = MakeButton(Booster(Data::BoosterType::Freeze, 3, 2, 100, 10), 6);
    Press(b);
    Step(6 * 60);
    // 6 of the 10 s have gone: 4 s remain and the fill is 4 / 10 = 0.4.
    EXPECT_NEAR(b->TimerRemaining(), 4.0f, 0.05f);
    EXPECT_NEAR(b->timerFill->FillAmount(), 0.4f, 0.01f);
    LevelEventBus::Publish(LevelEventType::PauseStarted);
    LevelEventBus::Publish(LevelEventType::PauseStarted);  // a second pause keeps the first one's state
    EXPECT_TRUE(b->IsPaused());
    // 5 s is more than the 4 s left, so a timer that kept running through the pause would have
    // finished here.
    Step(5 * 60);
    EXPECT_NEAR(b->TimerRemaining(), 4.0f, 0.05f);
    Press(b);  // ignored while paused: no second use, no spending
    // 3 were saved and the first press spent one; the press during the pause must not spend
    // another.
    EXPECT_EQ(Stock("Freeze"), 2);
    // One resume ends both pauses. The second pause must not have overwritten the saved "was
    // running" state, or the timer would stay stopped.
    LevelEventBus::Publish(LevelEventType::PauseFinished);
    EXPECT_FALSE(b->IsPaused());
    EXPECT_TRUE(b->TimerIsActive());
    Step(3 * 60);
    // 3 of the remaining 4 s have passed, so there is no "finish" yet; the 65 frames below cover
    // the last second with a little to spare.
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "PauseStarted", "PauseStarted", "PauseFinished"}));
    Step(65);
    EXPECT_EQ(journal.back(), "finish");
    EXPECT_FALSE(Shown(b->fillBg));
    // The fill is back to full, ready for the next use, though its background is hidden.
    EXPECT_FLOAT_EQ(b->timerFill->FillAmount(), 1.0f);
    // The resume cleared the saved state: a pause and resume now, with nothing running, starts nothing.
    LevelEventBus::Publish(LevelEventType::PauseStarted);
    LevelEventBus::Publish(LevelEventType::PauseFinished);
    EXPECT_FALSE(b->TimerIsActive());
    Step(60);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "start"), 1);
    EXPECT_EQ(std::count(journal.begin(), journal.end(), "finish"), 1);
}

TEST_F(BoosterButtonTest, AUseStillRunningWhenTheTargetsAreDoneEndsThere) {
    SaveStock("Freeze", 1);
    TestButton* b = MakeButton(Booster(Data::BoosterType::Freeze, 3), 6);
    // A second button with no use running checks that the event finishes only active timers.
    TestButton* idle = MakeButton(Booster(Data::BoosterType::Enlarge, 3), 6);
    Press(b);
    Step(60);
    LevelEventBus::Publish(LevelEventType::TargetsCompleted);
    EXPECT_EQ(journal, (std::vector<std::string>{"start", "finish"})) << "one finish, and none from the idle button";
    EXPECT_FALSE(b->TimerIsActive());
    EXPECT_FALSE(idle->TimerIsActive());
    // Runs past the original 10 s to show that the early finish also cancelled the timer, so no
    // second "finish" arrives.
    Step(11 * 60);
    EXPECT_EQ(journal.size(), 2u);
}

TEST_F(BoosterButtonTest, TheBuyPopupPausesOnceChargesOnceAndShowsTheBalance) {
    SaveStock("Magnet", 1);
    GiveMoney(250);
    TestButton* b = MakeButton(Booster(Data::BoosterType::Magnet, 5), 6);
    // Starts the journal empty, so the comparison below sees only what the pop-up causes.
    journal.clear();
    ASSERT_TRUE(buy->Open(Data::BoosterType::Magnet));
    ASSERT_TRUE(buy->Open(Data::BoosterType::Magnet));  // twice: one pause, one buy action
    EXPECT_EQ(journal, std::vector<std::string>{"PauseStarted"});
    EXPECT_TRUE(timer->Paused());
    EXPECT_EQ(buy->coinsText->Text(), "250");
    EXPECT_EQ(buy->buttonText->Text(), "Buy 100");
    EXPECT_EQ(buy->ribbonText->Text(), "Magnet");
    EXPECT_EQ(buy->countText->Text(), "x2");
    EXPECT_TRUE(buy->button->Interactable());
    buy->button->Click();
    // 250 - 100 = 150. Had the second Open() added the buy action again, one press would have
    // charged twice and left 50.
    EXPECT_EQ(Money(), 150) << "one press, one charge";
    // 1 in stock plus the pack of 2.
    EXPECT_EQ(Stock("Magnet"), 3);
    EXPECT_EQ(b->counter->Text(), "3") << "every button reloads its stock";
    // The stock change comes before the resume, so the buttons already show the new count when
    // play goes on.
    EXPECT_EQ(journal, (std::vector<std::string>{"PauseStarted", "BoostersChanged Magnet=3", "PauseFinished"}));
    EXPECT_FALSE(buy->IsOpen());
    EXPECT_FALSE(timer->Paused());
    ASSERT_EQ(analytics->events.size(), 1u);
    EXPECT_EQ(analytics->events[0].name, "BuyBooster");
    EXPECT_EQ(analytics->events[0].fields.front().first, "Type");
    EXPECT_EQ(std::get<std::string>(analytics->events[0].fields.front().second), "Magnet");
    // Exactly the price: bought, 0 left; next time the button is off and at half opacity.
    GiveMoney(-50);
    buy->Open(Data::BoosterType::Magnet);
    buy->button->Click();
    EXPECT_EQ(Money(), 0);
    EXPECT_EQ(Stock("Magnet"), 5);
    buy->Open(Data::BoosterType::Magnet);
    EXPECT_FALSE(buy->button->Interactable());
    EXPECT_FLOAT_EQ(buy->buttonText->GetColor().a, 0.5f);
    // Called directly, past the disabled button, so Buy() itself has to refuse when the balance is
    // too low.
    buy->Buy();  // a press that still arrives changes nothing
    EXPECT_EQ(Stock("Magnet"), 5);
    buy->closeButton->Click();
    EXPECT_FALSE(buy->IsOpen());
    EXPECT_FALSE(timer->Paused());
    // Closed again without being open (a close-all): no unpaired resume.
    journal.clear();
    // Close() on a closed pop-up must publish nothing, because a PauseFinished without its
    // PauseStarted would resume a pause that someone else began.
    buy->Close();
    EXPECT_TRUE(journal.empty());
}

// A stock change and a balance change arrive with their values: the buttons and the buy pop-up
// show what the event hands over, even where the save store or the wallet says otherwise.
TEST_F(BoosterButtonTest, ChangesArriveWithTheirValues) {
    SaveStock("Magnet", 2);
    SaveStock("Compass", 2);
    GiveMoney(250);
    TestButton* magnet = MakeButton(Booster(Data::BoosterType::Magnet, 5), 6);
    TestButton* compass = MakeButton(Booster(Data::BoosterType::Compass, 5), 6);
    using Scripts::Events::BoosterEventBus;
    using Scripts::Events::BoosterEventType;
    // The save store still says 2, so a counter of "7" can only have come from the event.
    BoosterEventBus::Publish(BoosterEventType::BoostersChanged, {"Magnet", 7});
    EXPECT_EQ(magnet->counter->Text(), "7");
    EXPECT_EQ(compass->counter->Text(), "2") << "another booster's change is not this button's";
    ASSERT_TRUE(buy->Open(Data::BoosterType::Magnet));
    EXPECT_EQ(buy->coinsText->Text(), "250") << "opened: the balance as it is";
    using Scripts::Events::CurrencyEventBus;
    // The pair is the new balance and the change: 250 - 190 = 60. The wallet itself is untouched
    // and still holds 250.
    CurrencyEventBus::Publish(Scripts::Events::CurrencyEventType::MoneyOnChange, {60, -190});
    EXPECT_EQ(buy->coinsText->Text(), "60");
    EXPECT_FALSE(buy->button->Interactable()) << "60 does not pay for 100";
    // The wallet adds to its own 250, not to the 60 shown, and its event brings the label to 290
    // and enables the button again.
    GiveMoney(40);  // the wallet's own event: 290
    EXPECT_EQ(buy->coinsText->Text(), "290");
    EXPECT_TRUE(buy->button->Interactable());
    buy->Close();
}

TEST_F(BoosterButtonTest, ABoosterMissingFromTheBuyPopupLogsAndDoesNotOpenIt) {
    // Without stock the press turns to the buy pop-up, whose list has no Freeze entry.
    SaveStock("Freeze", 0);
    TestButton* b = MakeButton(Booster(Data::BoosterType::Freeze, 3), 6);
    journal.clear();
    Press(b);
    EXPECT_FALSE(buy->IsOpen());
    // The lookup has to fail before the pause is published, since a pop-up that does not open
    // could not be closed to resume the game.
    EXPECT_TRUE(journal.empty()) << "no pause behind a pop-up that sells nothing";
    EXPECT_TRUE(log.Contains("no booster data for \"Freeze\""));
}
