// Delivery rules of the event buses.
#include <string>
#include <vector>

#include "CoreTest.h"
#include "core/events/EventBuses.h"

using namespace Scripts::Events;
using Slurp::Test::CoreTest;

namespace {

// Checks who is called, in what order and with which value when an event is published. Recording
// listeners, be they plain structs, a free function or a component, write into one journal, which
// they reach through a global pointer, and the tests compare it with the expected sequence. The
// fixture points it at its own vector for the length of one test and leaves it null otherwise, so
// these listeners may run only while a BusTest exists. A member listener is identified by its
// owner and operation, and that pair is also what unsubscribes it.
std::vector<std::string>* g_journal = nullptr;

// A plain owner that records its calls.
struct Recorder {
    // Tells owners apart in the journal; what follows the name shows which operation ran or what
    // value it received.
    std::string name;
    void OnEvent() { g_journal->push_back(name); }
    void OnOther() { g_journal->push_back(name + ".other"); }
    void OnText(const std::string& t) { g_journal->push_back(name + ":" + t); }
    // std::to_string prints six decimals, so 0.5 is recorded as "0.500000".
    void OnFloat(float v) { g_journal->push_back(name + ":" + std::to_string(v)); }
    // Balance first, then the signed change: {700, -300} is recorded as "money:700/-300".
    void OnCurrency(const CurrencyChange& c) { g_journal->push_back(name + ":" + std::to_string(c.balance) + "/" + std::to_string(c.amount)); }
};

// Has no owner, so the function alone identifies it when it is unsubscribed.
void FreeListener() { g_journal->push_back("free"); }

// A component owner: skipped once destroyed.
class ListeningComponent : public Engine::Behaviour {
public:
    void OnEvent() { g_journal->push_back("component"); }
};

class BusTest : public CoreTest {
protected:
    BusTest() { g_journal = &journal; }
    // The journal dies with this object, so the pointer must not outlast it. The base destructor
    // clears the buses later still, so nothing may publish in between.
    ~BusTest() override { g_journal = nullptr; }
    std::vector<std::string> journal;
};

}  // namespace

TEST_F(BusTest, PublishWithoutSubscribersCreatesNoList) {
    LevelEventBus::Publish(LevelEventType::LevelLost);
    // HasList tells a missing list from an empty one, so it shows that publishing does not create
    // an entry on the way.
    EXPECT_FALSE(LevelEventBus::HasList(LevelEventType::LevelLost));
}

TEST_F(BusTest, DoubleSubscriptionCallsTwiceAndOneUnsubscribeRemovesBoth) {
    Recorder r{"r"};
    LevelEventBus::Subscribe(LevelEventType::LevelStarted, {&r, &Recorder::OnEvent});
    // A repeat is not merged with the first entry, so one publish calls the owner twice; the
    // single Unsubscribe below then removes both.
    LevelEventBus::Subscribe(LevelEventType::LevelStarted, {&r, &Recorder::OnEvent});
    LevelEventBus::Publish(LevelEventType::LevelStarted);
    EXPECT_EQ(journal, (std::vector<std::string>{"r", "r"}));
    // A listener made anew from the same owner and operation is equal.
    LevelEventBus::Unsubscribe(LevelEventType::LevelStarted, Listener<>(&r, &Recorder::OnEvent));
    journal.clear();
    LevelEventBus::Publish(LevelEventType::LevelStarted);
    EXPECT_TRUE(journal.empty());
    EXPECT_TRUE(LevelEventBus::HasList(LevelEventType::LevelStarted));  // stays, empty
}

TEST_F(BusTest, ListenersAreEqualOnlyWithSameOwnerAndOperation) {
    Recorder a{"a"}, b{"b"};
    LevelEventBus::Subscribe(LevelEventType::LevelStarted, {&a, &Recorder::OnEvent});
    LevelEventBus::Subscribe(LevelEventType::LevelStarted, {&a, &Recorder::OnOther});
    LevelEventBus::Subscribe(LevelEventType::LevelStarted, {&b, &Recorder::OnEvent});
    LevelEventBus::Subscribe(LevelEventType::LevelStarted, &FreeListener);
    // Just the pair of a and OnEvent matches. The other operation of a, the same operation on b
    // and the free function remain, and are called in the order they subscribed.
    LevelEventBus::Unsubscribe(LevelEventType::LevelStarted, {&a, &Recorder::OnEvent});
    LevelEventBus::Publish(LevelEventType::LevelStarted);
    EXPECT_EQ(journal, (std::vector<std::string>{"a.other", "b", "free"}));
    LevelEventBus::Unsubscribe(LevelEventType::LevelStarted, &FreeListener);
    EXPECT_EQ(LevelEventBus::ListenerCount(LevelEventType::LevelStarted), 2u);
}

TEST_F(BusTest, ChangesDuringDeliveryTakeEffectNextPublish) {
    // Removes a listener that stands behind it in the list and adds a new one, both in the middle
    // of a delivery.
    struct Mutator {
        Recorder* victim;
        Recorder* late;
        void Run() {
            g_journal->push_back("mutator");
            LevelEventBus::Unsubscribe(LevelEventType::PauseStarted, {victim, &Recorder::OnEvent});
            LevelEventBus::Subscribe(LevelEventType::PauseStarted, {late, &Recorder::OnEvent});
        }
    };
    Recorder victim{"victim"}, late{"late"};
    Mutator m{&victim, &late};
    LevelEventBus::Subscribe(LevelEventType::PauseStarted, {&m, &Mutator::Run});
    LevelEventBus::Subscribe(LevelEventType::PauseStarted, {&victim, &Recorder::OnEvent});
    LevelEventBus::Publish(LevelEventType::PauseStarted);
    // Delivery follows the list as it stood when Publish began: victim is still called after being
    // unsubscribed, and late is not called yet. An owner must therefore stay alive until a running
    // delivery ends, even if it has unsubscribed.
    EXPECT_EQ(journal, (std::vector<std::string>{"mutator", "victim"}));
    journal.clear();
    // Left in place, the mutator would run again and subscribe late a second time.
    LevelEventBus::Unsubscribe(LevelEventType::PauseStarted, {&m, &Mutator::Run});
    LevelEventBus::Publish(LevelEventType::PauseStarted);
    EXPECT_EQ(journal, (std::vector<std::string>{"late"}));
}

TEST_F(BusTest, BusesAndValuesAreIndependent) {
    Recorder level{"level"}, money{"money"}, save{"save"};
    LevelEventBus::Subscribe(LevelEventType::LevelStarted, {&level, &Recorder::OnEvent});
    CurrencyEventBus::Subscribe(CurrencyEventType::MoneyOnChange, {&money, &Recorder::OnCurrency});
    SaveEventBus::Subscribe(SaveEventType::Immediately, {&save, &Recorder::OnEvent});
    CurrencyEventBus::Publish(CurrencyEventType::MoneyOnChange, {700, -300});
    // Nothing is subscribed to this event, and the listener for LevelStarted on the same bus must
    // stay silent.
    LevelEventBus::Publish(LevelEventType::TargetsCompleted);
    EXPECT_EQ(journal, (std::vector<std::string>{"money:700/-300"}));
}

TEST_F(BusTest, PayloadBusesPassTheValue) {
    Recorder r{"r"};
    TargetEventBus::Subscribe(TargetEventType::EdibleCollect, {&r, &Recorder::OnText});
    PrefsEventBus::Subscribe(PrefsEventType::OnMusicVolumeChanged, {&r, &Recorder::OnFloat});
    TargetEventBus::Publish(TargetEventType::EdibleCollect, "Maki");
    PrefsEventBus::Publish(PrefsEventType::OnMusicVolumeChanged, 0.5f);
    // Same bus but another event, so it leaves no entry in the journal.
    PrefsEventBus::Publish(PrefsEventType::OnSoundVolumeChanged, 1.0f);
    EXPECT_EQ(journal, (std::vector<std::string>{"r:Maki", "r:0.500000"}));
}

TEST_F(BusTest, DestroyedComponentOwnerIsSkippedButStaysRegistered) {
    auto* go = Make("Listener");
    auto* c = go->AddComponent<ListeningComponent>();
    LevelEventBus::Subscribe(LevelEventType::LevelLost, {c, &ListeningComponent::OnEvent});
    LevelEventBus::Publish(LevelEventType::LevelLost);
    // Destroyed at once and without unsubscribing, so the second publish meets an entry whose
    // owner is gone.
    Engine::Object::DestroyImmediate(go);
    LevelEventBus::Publish(LevelEventType::LevelLost);
    EXPECT_EQ(journal, (std::vector<std::string>{"component"}));
    // The bus passes over the dead owner but does not drop its entry; a component that wants it
    // gone has to unsubscribe itself.
    EXPECT_EQ(LevelEventBus::ListenerCount(LevelEventType::LevelLost), 1u);
}

TEST_F(BusTest, ListenerExceptionEndsDeliveryAndReachesPublisher) {
    struct Thrower {
        void Run() { throw std::runtime_error("boom"); }
    } t;
    Recorder after{"after"};
    LevelEventBus::Subscribe(LevelEventType::LevelCompleted, {&t, &Thrower::Run});
    LevelEventBus::Subscribe(LevelEventType::LevelCompleted, {&after, &Recorder::OnEvent});
    // The exception passes through Publish to the caller, and the listener next in line is not
    // called, so one failing listener silences those behind it.
    EXPECT_THROW(LevelEventBus::Publish(LevelEventType::LevelCompleted), std::runtime_error);
    EXPECT_TRUE(journal.empty());
}

TEST_F(BusTest, ClearSilencesEverything) {
    Recorder r{"r"};
    LevelEventBus::Subscribe(LevelEventType::LevelStarted, {&r, &Recorder::OnEvent});
    LevelEventBus::Clear();
    LevelEventBus::Publish(LevelEventType::LevelStarted);
    EXPECT_TRUE(journal.empty());
    // Clear drops the list itself, whereas Unsubscribe leaves an empty one behind.
    EXPECT_FALSE(LevelEventBus::HasList(LevelEventType::LevelStarted));
}
