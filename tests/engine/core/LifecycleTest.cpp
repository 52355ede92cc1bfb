/*
 * Steps a test engine through small object scenarios and compares the callbacks they cause with
 * full expected lists. Recorders write their callbacks into the fixture's journal; a table of
 * scenarios feeds one parameterized test, which runs a row and then compares the journal line by
 * line. Two plain tests check the clock instead: how many physics steps a stretch of scaled time
 * gives, and how game time and real time part.
 */
#include <cctype>

#include "Recorder.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "support/TestEngine.h"

using namespace Engine;
using namespace Slurp::Test;
using Lines = std::vector<std::string>;

namespace {

class Lifecycle : public EngineTest {
public:
    // Recorders keep a plain pointer to this journal, so it has to outlive every recorder that can
    // still get a callback.
    Journal j;
    Recorder* Add(GameObject* g, const std::string& tag = "") {
        auto* r = g->AddComponent<Recorder>();
        return Setup(r, tag);
    }
    // Apart from Add so that recorders made in other ways, such as an EarlyRecorder or the
    // component of an instantiated copy, can be wired too.
    Recorder* Setup(Recorder* r, const std::string& tag) {
        r->journal = &j;
        r->tag = tag;
        return r;
    }
};

// AddComponent on an active object wakes the component at once; journal set afterwards would
// miss Awake, so these tests attach recorders to inactive objects and activate them.
struct Scenario {
    // Also turned into the test's name by ScenarioName, so two rows may not differ in punctuation
    // or spaces alone.
    const char* name;
    std::function<void(Lifecycle&, Journal&)> run;
    Lines expected;
};

std::vector<Scenario> CallbackOrderScenarios() {
    return {
        {"activation, first frames",
         [](Lifecycle& t, Journal&) {
             auto* g = t.Make("a");
             g->SetActive(false);
             t.Add(g);
             g->SetActive(true);
             t.Step(2, 0.01f);  // 0.01 s frames: no physics step in the first, one in the second
         },
         {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.FixedUpdate", "a.Update", "a.LateUpdate"}},
        {"deactivate and reactivate: no second Awake or Start",
         [](Lifecycle& t, Journal& j) {
             auto* g = t.Make("a");
             g->SetActive(false);
             t.Add(g);
             g->SetActive(true);
             t.Step(1, 0.001f);
             // Drops the lines of the first activation and frame, so the list holds just what
             // switching off and on causes.
             j.Clear();
             g->SetActive(false);
             t.Step(1, 0.001f);
             g->SetActive(true);
             t.Step(1, 0.001f);
         },
         {"a.OnDisable", "a.OnEnable", "a.Update", "a.LateUpdate"}},
        {"inactive parent keeps children asleep",
         [](Lifecycle& t, Journal&) {
             auto* p = t.Make("p");
             p->SetActive(false);
             auto* c = t.Make("c", p->transform());
             t.Add(c);
             t.Step(1, 0.001f);
             // Activation wakes the child within the call; no frame follows, so there is no Start.
             p->SetActive(true);
         },
         {"c.Awake", "c.OnEnable"}},
        {"disabled behaviour: Awake but no OnEnable, Start or Update",
         [](Lifecycle& t, Journal&) {
             auto* g = t.Make("a");
             g->SetActive(false);
             t.Add(g)->SetEnabled(false);
             g->SetActive(true);
             t.Step(2, 0.001f);
         },
         {"a.Awake"}},
        {"enabling later runs Start once, before the first Update",
         [](Lifecycle& t, Journal&) {
             auto* g = t.Make("a");
             g->SetActive(false);
             auto* r = t.Add(g);
             r->SetEnabled(false);
             g->SetActive(true);
             t.Step(1, 0.001f);
             r->SetEnabled(true);
             t.Step(1, 0.001f);
             r->SetEnabled(false);
             r->SetEnabled(true);
             t.Step(1, 0.001f);
         },
         {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnEnable", "a.Update",
          "a.LateUpdate"}},
        {"destroy during Update: the rest of the frame runs, then OnDisable and OnDestroy",
         [](Lifecycle& t, Journal&) {
             auto* g = t.Make("a");
             g->SetActive(false);
             auto* r = t.Add(g);
             r->onUpdate = [](Recorder& self) { Object::Destroy(self.gameObject()); };
             g->SetActive(true);
             t.Step(3, 0.001f);
         },
         {"a.Awake", "a.OnEnable", "a.Start", "a.Update", "a.LateUpdate", "a.OnDisable", "a.OnDestroy"}},
        {"instantiate during Update: woken at once, started and updated from the next frame",
         [](Lifecycle& t, Journal&) {
             auto* tmpl = t.Make("tmpl");
             // Keeps the template itself silent and makes its copy start inactive, so the copy can
             // get its journal before it wakes.
             tmpl->SetActive(false);
             t.Add(tmpl, "new");
             auto* spawner = t.Make("s");
             spawner->SetActive(false);
             auto* s = t.Add(spawner, "s");
             int frame = 0;
             // The counter is captured by value and lives on in the stored callback, so only the
             // first Update makes a copy.
             s->onUpdate = [&t, tmpl, frame](Recorder&) mutable {
                 if (frame++ == 0) {
                     GameObject* copy = Instantiate(tmpl);
                     t.Setup(copy->GetComponent<Recorder>(), "new");  // the journal is run-time state: a copy starts without
                     copy->SetActive(true);
                 }
             };
             spawner->SetActive(true);
             t.Step(2, 0.001f);
         },
         {"s.Awake", "s.OnEnable", "s.Start", "s.Update", "new.Awake", "new.OnEnable", "s.LateUpdate", "new.Start", "s.Update",
          "new.Update", "s.LateUpdate", "new.LateUpdate"}},
        {"execution order decides who wakes first in one activation",
         [](Lifecycle& t, Journal&) {
             auto* root = t.Make("root");
             root->SetActive(false);
             t.Add(root, "late");
             auto* child = t.Make("child", root->transform());
             // The child's order of -100 beats its place below the parent. Each component gets
             // Awake and OnEnable as a pair before the next one wakes.
             t.Setup(child->AddComponent<EarlyRecorder>(), "early");
             root->SetActive(true);
         },
         {"early.Awake", "early.OnEnable", "late.Awake", "late.OnEnable"}},
    };
}

// One row per scenario, each on a fresh engine: no time or objects carry over between rows.
class CallbackOrder : public Lifecycle, public testing::WithParamInterface<Scenario> {};

TEST_P(CallbackOrder, MatchesTheJournal) {
    GetParam().run(*this, j);
    EXPECT_EQ(j.lines, GetParam().expected);
}

// Reduces a row's name to letters and digits, as GoogleTest accepts no spaces or commas in it.
// Other characters are dropped and the next letter is raised, so "activation, first frames"
// becomes "ActivationFirstFrames".
std::string ScenarioName(const testing::TestParamInfo<Scenario>& info) {
    std::string name;
    bool upper = true;
    for (const char* c = info.param.name; *c; ++c) {
        if (std::isalnum(static_cast<unsigned char>(*c))) {
            name += upper ? static_cast<char>(std::toupper(static_cast<unsigned char>(*c))) : *c;
            upper = false;
        } else {
            upper = true;
        }
    }
    return name;
}

INSTANTIATE_TEST_SUITE_P(Lifecycle, CallbackOrder, testing::ValuesIn(CallbackOrderScenarios()), ScenarioName);

}  // namespace

TEST_F(Lifecycle, FixedUpdateFollowsScaledTimeThroughAnAccumulator) {
    struct Case {
        float frame;
        int frames;
        float timeScale;
        int expectedSteps;
    };
    // One second of game time gives 50 steps, so a step is 0.02 s. Half scale gives 0.5 / 0.02 =
    // 25, and a 0.1 s frame runs 5 steps to catch up. Each case's time is a whole number of steps,
    // so next to nothing carries over to the following one.
    for (Case c : {Case{1 / 60.0f, 60, 1, 50}, Case{1 / 30.0f, 30, 1, 50}, Case{1 / 60.0f, 60, 0.5f, 25},
                   Case{1 / 60.0f, 60, 0, 0}, Case{0.1f, 10, 1, 50}}) {
        SCOPED_TRACE(testing::Message() << "frame " << c.frame << " scale " << c.timeScale);
        j.Clear();
        auto* g = Make("a");
        g->SetActive(false);
        Add(g);
        g->SetActive(true);
        Time::SetTimeScale(c.timeScale);
        Step(c.frames, c.frame);
        int steps = 0;
        for (auto& l : j.lines) steps += l == "a.FixedUpdate";
        EXPECT_EQ(steps, c.expectedSteps);
        Time::SetTimeScale(1);
        // Recorders left over from earlier cases would write the same lines and multiply the
        // count.
        Object::DestroyImmediate(g);
    }
}

TEST_F(Lifecycle, TimeAdvancesScaledAndReal) {
    Time::SetTimeScale(0.5f);
    Step(10, 0.1f);
    EXPECT_NEAR(Time::TimeSinceStart(), 0.5, 1e-6);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 1.0, 1e-6);
    EXPECT_EQ(Time::FrameCount(), 10u);
    // A long stall is cut to the maximum delta in game time only.
    Time::SetTimeScale(1);
    Step(1, 5.0f);
    // The unscaled delta is cut as well, while the real clock takes the full stall: 1.0 + 5.0 =
    // 6.0.
    EXPECT_NEAR(Time::UnscaledDeltaTime(), Time::MaximumDeltaTime(), 1e-6);
    EXPECT_NEAR(Time::RealtimeSinceStartup(), 6.0, 1e-6);
    // A negative scale is refused with an error, and the scale set before stays.
    Time::SetTimeScale(-1);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_TRUE(log.Contains(LogLevel::Error, "timeScale"));
}
