// Service registry, singletons and the keyed routine runner.
#include <memory>

#include "CoreTest.h"
#include "core/services/CoroutineRunner.h"
#include "core/services/Singleton.h"

using namespace Scripts::Core;
using Slurp::Test::CoreTest;
using Slurp::Test::CountingService;

namespace {

// Differs from its base in type alone, which is enough to give the registry a second key while
// disposals are still counted.
class OtherService : public CountingService {};

class Probe : public Singleton<Probe> {};
SLURP_COMPONENT(Probe, "Tests.Probe");

class PersistentProbe : public Singleton<PersistentProbe> {
public:
    void Awake() override {
        // The flag has to be up before the base step runs, because that step claims the slot and
        // acts on the flag in the same call.
        PersistAcrossScenes = true;
        Singleton::Awake();
    }
};

}  // namespace

using RegistryTest = CoreTest;

// A key that is taken stays with its first holder: the second call only logs. The refused service
// is left untouched, so its disposal count stays 0 and it remains the caller's to deal with.
TEST_F(RegistryTest, DuplicateRegistrationKeepsFirstWarnsAndDoesNotDisposeSecond) {
    auto first = std::make_shared<CountingService>();
    auto second = std::make_shared<CountingService>();
    ServiceLocator::RegisterService<CountingService>(first);
    ServiceLocator::RegisterService<CountingService>(second);
    EXPECT_EQ(&ServiceLocator::GetService<CountingService>(), first.get());
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "Service of type Slurp::Test::CountingService already registered."));
    EXPECT_EQ(second->disposals, 0);
}

// The template argument picks the key, not the class of the object passed in. An OtherService
// stored as CountingService is found under CountingService only, and asking for its own class
// throws.
TEST_F(RegistryTest, KeyIsTheStaticTypeNamedAtTheCall) {
    auto derived = std::make_shared<OtherService>();
    ServiceLocator::RegisterService<CountingService>(derived);
    EXPECT_EQ(&ServiceLocator::GetService<CountingService>(), derived.get());
    EXPECT_THROW(ServiceLocator::GetService<OtherService>(), InvalidOperationException);
}

TEST_F(RegistryTest, MissingLookupThrowsWithQualifiedName) {
    try {
        ServiceLocator::GetService<CountingService>();
        // Reached only when the lookup returns, so a lookup that stops throwing cannot pass
        // unnoticed.
        FAIL() << "no exception";
    } catch (const InvalidOperationException& e) {
        EXPECT_STREQ(e.what(), "No service of type Slurp::Test::CountingService registered.");
    }
}

// The local pointer keeps the service alive after the registry lets go, so its count can still be
// read. The second removal finds no entry and the count stays at 1.
TEST_F(RegistryTest, UnregisterDisposesOnceAndIgnoresUnknownTypes) {
    ServiceLocator::UnregisterService<CountingService>();  // nothing registered: no effect
    auto s = std::make_shared<CountingService>();
    ServiceLocator::RegisterService<CountingService>(s);
    ServiceLocator::UnregisterService<CountingService>();
    ServiceLocator::UnregisterService<CountingService>();
    EXPECT_EQ(s->disposals, 1);
    EXPECT_THROW(ServiceLocator::GetService<CountingService>(), InvalidOperationException);
}

TEST_F(RegistryTest, ResetDisposesEachOnceAndEmpties) {
    auto a = std::make_shared<CountingService>();
    auto b = std::make_shared<OtherService>();
    ServiceLocator::RegisterService<CountingService>(a);
    ServiceLocator::RegisterService<OtherService>(b);
    ServiceLocator::Reset();
    EXPECT_EQ(a->disposals, 1);
    EXPECT_EQ(b->disposals, 1);
    EXPECT_EQ(ServiceLocator::Count(), 0u);
    // Run on an empty registry: a service already let go must not be disposed again, so the count
    // stays at 1.
    ServiceLocator::Reset();
    EXPECT_EQ(a->disposals, 1);
}

using SingletonTest = CoreTest;

// The object is switched off before the component is added, so Awake has not run and has not
// filled the slot. I() must find the instance by a search that includes inactive objects.
TEST_F(SingletonTest, IFindsInstanceOnInactiveObject) {
    auto* go = Make("Holder");
    go->SetActive(false);
    Probe* p = go->AddComponent<Probe>();
    EXPECT_EQ(Probe::I(), p);
}

TEST_F(SingletonTest, ICreatesNamedObjectOnceWhenAbsent) {
    Probe* p = Probe::I();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->gameObject()->Name(), "Probe");
    EXPECT_EQ(p->gameObject()->Components().size(), 2u);  // Transform + Probe
    EXPECT_EQ(Probe::I(), p);
    EXPECT_EQ(Engine::FindObjectsOfType<Probe>(true).size(), 1u);
}

TEST_F(SingletonTest, SecondInstanceWarnsAndDestroysItsObject) {
    Probe* first = Make("A")->AddComponent<Probe>();
    // A Ref reads as empty once its object is destroyed, which a raw pointer could not show.
    Engine::Ref<Engine::GameObject> second = Make("B");
    second->AddComponent<Probe>();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "An instance of Probe already exists. Destroying object!"));
    // The duplicate's object is checked only after a step, which gives its destruction time to
    // take effect.
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(Probe::I(), first);
}

TEST_F(SingletonTest, DestroyedInstanceReadsAsNoneAndIIsRefilled) {
    auto* go = Make("A");
    Probe* first = go->AddComponent<Probe>();
    EXPECT_EQ(Probe::I(), first);
    Engine::Object::DestroyImmediate(go);
    Probe* next = Probe::I();
    EXPECT_NE(next, nullptr);
    // The name proves that a new object was made: the destroyed one was called "A". Comparing
    // addresses would not, since memory can be reused.
    EXPECT_EQ(next->gameObject()->Name(), "Probe");
}

TEST_F(SingletonTest, PersistenceAppliesOnlyWhenTheCreationStepClaimsTheSlot) {
    auto* go = Make("Keeper");
    go->AddComponent<PersistentProbe>();
    EXPECT_EQ(go->GetScene(), Rt().Scenes().PersistentScene());

    // Empties the slot, so that I() below has to search and comes upon the sleeper.
    Engine::Object::DestroyImmediate(go);

    // Found by I() before its creation step ran: the step sees itself, no persistence mark.
    auto* sleeper = Make("Sleeper");
    sleeper->SetActive(false);
    PersistentProbe* p = sleeper->AddComponent<PersistentProbe>();
    EXPECT_EQ(PersistentProbe::I(), p);
    sleeper->SetActive(true);
    EXPECT_NE(sleeper->GetScene(), Rt().Scenes().PersistentScene());
    EXPECT_EQ(PersistentProbe::I(), p);
}

using RunnerTest = CoreTest;

namespace {
// Counts once when started and once more for each frame it is resumed, and never ends by itself. A
// routine left running for n steps therefore reads n + 1.
Engine::Routine Count(int* counter) {
    while (true) {
        ++*counter;
        co_await Engine::NextFrame();
    }
}
}  // namespace

// RunCoroutine runs a routine up to its first wait within the call, so a is already 1 when the
// second call takes over the key. b gets 1 at its start and 3 from the steps, 4 in all.
TEST_F(RunnerTest, SameKeyStopsThePreviousRoutine) {
    int a = 0, b = 0;
    CoroutineRunner::I()->RunCoroutine("k", Count(&a));
    CoroutineRunner::I()->RunCoroutine("k", Count(&b));
    Step(3);
    EXPECT_EQ(a, 1);  // ran up to its first wait, then stopped
    EXPECT_EQ(b, 4);
}

// Reset forgets the keys but stops nothing. The later cancel no longer finds "k", so the routine
// counts 1 at its start and 2 in the steps, giving 3.
TEST_F(RunnerTest, CancelUnknownKeyIsHarmlessAndResetLeavesRoutinesRunning) {
    int a = 0;
    CoroutineRunner* runner = CoroutineRunner::I();
    runner->CancelCoroutine("nothing");
    runner->RunCoroutine("k", Count(&a));
    runner->Reset();
    EXPECT_FALSE(runner->HasKey("k"));
    runner->CancelCoroutine("k");  // out of reach now
    Step(2);
    EXPECT_EQ(a, 3);
}

// The cancel comes before any step, so only the count made at the start remains; a routine still
// running would read 3.
TEST_F(RunnerTest, CancelStopsTheKeyedRoutine) {
    int a = 0;
    CoroutineRunner::I()->RunCoroutine("k", Count(&a));
    CoroutineRunner::I()->CancelCoroutine("k");
    Step(2);
    EXPECT_EQ(a, 1);
}
