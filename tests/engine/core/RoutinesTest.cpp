/*
 * Checks how coroutines and delayed calls run on a behaviour, and what stops them. Routines append
 * labels to the fixture's trace, and Step moves time on, so the trace after a number of steps
 * shows which waits have ended. The step counts around 0.5 seconds fit a frame of 1/60 second.
 */
#include "Recorder.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "support/TestEngine.h"

using namespace Engine;
using namespace Slurp::Test;

namespace {

class Host : public Behaviour {};

class Routines : public EngineTest {
public:
    // Runs while the fixture is constructed, after its base, so the engine must accept objects
    // before the test body starts.
    Host* host = Make("host")->AddComponent<Host>();
    std::vector<std::string> trace;

    // Records first and waits afterwards, so the third label is followed by one more wait before
    // the routine ends. The name is held as a pointer across waits, so it must outlive the
    // routine; literals do.
    Routine Ticker(const char* name, detail::WaitAwaiter (*wait)()) {
        for (int i = 0; i < 3; ++i) {
            trace.push_back(std::string(name) + std::to_string(i));
            co_await wait();
        }
    }
    // The label is taken by value so that the coroutine owns it after the caller's argument is
    // gone.
    Routine After(float seconds, bool real, std::string label) {
        if (real) co_await WaitForSecondsRealtime(seconds);
        else co_await WaitForSeconds(seconds);
        trace.push_back(label);
    }
};

detail::WaitAwaiter Next() { return NextFrame(); }

}  // namespace

TEST_F(Routines, RunToTheFirstWaitAtOnceThenOncePerFrame) {
    host->StartCoroutine(Ticker("t", &Next));
    EXPECT_EQ(trace, (std::vector<std::string>{"t0"}));
    Step();
    Step();
    // No label comes from this step: it ends the wait after "t2" and lets the routine finish,
    // which brings the running count to 0.
    Step();
    EXPECT_EQ(trace, (std::vector<std::string>{"t0", "t1", "t2"}));
    EXPECT_EQ(Rt().RunningRoutineCount(), 0u);
}

TEST_F(Routines, ScaledWaitsStopWithTimeScaleZeroRealTimeWaitsDoNot) {
    Time::SetTimeScale(0);
    host->StartCoroutine(After(0.5f, false, "scaled"));
    host->StartCoroutine(After(0.5f, true, "real"));
    // 60 frames are about one second, twice the wait, yet only the real-time routine gets through
    // while scaled time stands still.
    Step(60);
    EXPECT_EQ(trace, (std::vector<std::string>{"real"}));
    Time::SetTimeScale(1);
    // 29 / 60 is about 0.48 seconds, just short of the wait; the two steps that follow reach about
    // 0.52.
    Step(29);
    EXPECT_EQ(trace.size(), 1u);
    Step(2);
    EXPECT_EQ(trace, (std::vector<std::string>{"real", "scaled"}));
}

TEST_F(Routines, StoppedWithTheirOwnerOrByHandle) {
    struct Case {
        const char* name;
        std::function<void(Routines&, RoutineHandle&)> stop;
    };
    std::vector<Case> cases = {
        {"destroyed owner", [](Routines& t, RoutineHandle&) { Object::DestroyImmediate(t.host->gameObject()); }},
        {"deactivated owner", [](Routines& t, RoutineHandle&) { t.host->gameObject()->SetActive(false); }},
        {"by handle", [](Routines& t, RoutineHandle& h) { t.host->StopCoroutine(h); }},
        {"stop all", [](Routines& t, RoutineHandle&) { t.host->StopAllCoroutines(); }},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh host for each case, since earlier cases destroy or deactivate theirs.
        host = Make("host")->AddComponent<Host>();
        trace.clear();
        RoutineHandle h = host->StartCoroutine(Ticker("t", &Next));
        EXPECT_TRUE(h.IsRunning());
        c.stop(*this, h);
        Step(5);
        // The one label was written by StartCoroutine itself; five more frames must add nothing.
        EXPECT_EQ(trace.size(), 1u);
        EXPECT_FALSE(h.IsRunning());
    }
    // Disabling the behaviour alone does not stop its routines (the engine convention).
    host = Make("host")->AddComponent<Host>();
    trace.clear();
    host->StartCoroutine(Ticker("t", &Next));
    host->SetEnabled(false);
    Step(3);
    EXPECT_EQ(trace.size(), 3u);
}

TEST_F(Routines, NestedRoutinesWaitUntilAndExceptions) {
    bool flag = false;
    // The routine reads its captures through this lambda object, so the lambda has to live until
    // the routine ends.
    auto outer = [&]() -> Routine {
        trace.push_back("outer start");
        // Awaiting a routine resumes the outer one only after the inner one has finished.
        co_await After(0.1f, false, "inner done");
        trace.push_back("outer after inner");
        co_await WaitUntil([&] { return flag; });
        trace.push_back("flag seen");
        throw std::runtime_error("routine failed");
    };
    host->StartCoroutine(outer());
    // 0.1 seconds is about 6 frames, so 10 are enough to reach WaitUntil, where the false flag
    // holds it.
    Step(10);
    EXPECT_EQ(trace, (std::vector<std::string>{"outer start", "inner done", "outer after inner"}));
    flag = true;
    Step(1);
    EXPECT_EQ(trace.back(), "flag seen");
    EXPECT_TRUE(log.Contains(LogLevel::Error, "routine failed"));
    EXPECT_EQ(Rt().RunningRoutineCount(), 0u);
}

TEST_F(Routines, StartingOnAnInactiveObjectIsRefused) {
    host->gameObject()->SetActive(false);
    RoutineHandle h = host->StartCoroutine(Ticker("t", &Next));
    // A refused start gives an empty handle, and not even the part before the first wait runs.
    EXPECT_FALSE(h);
    EXPECT_TRUE(trace.empty());
    EXPECT_TRUE(log.Contains(LogLevel::Error, "Coroutine couldn't be started because the the game object 'host' is inactive!"));
}

TEST_F(Routines, DelayedCallsByNameRunOnceUnlessCancelled) {
    int fired = 0, repeated = 0;
    host->Invoke("Fire", 0.5f, [&] { ++fired; });
    host->Invoke("Cancelled", 0.5f, [&] { ADD_FAILURE() << "cancelled call ran"; });
    host->InvokeRepeating("Tick", 0.1f, 0.1f, [&] { ++repeated; });
    host->CancelInvoke("Cancelled");
    EXPECT_TRUE(host->IsInvoking("Fire"));
    EXPECT_FALSE(host->IsInvoking("Cancelled"));
    Step(29);
    EXPECT_EQ(fired, 0);
    Step(2);
    EXPECT_EQ(fired, 1);
    EXPECT_FALSE(host->IsInvoking("Fire"));
    Step(30);
    EXPECT_EQ(fired, 1);
    // 61 frames are about 1.02 seconds, which holds ten ticks 0.1 apart; the tolerance allows for
    // one tick of rounding.
    EXPECT_NEAR(repeated, 10, 1);
    // Without a name this cancels every pending call, the repeating one included.
    host->CancelInvoke();
    int before = repeated;
    Step(30);
    EXPECT_EQ(repeated, before);
    // A destroyed owner's calls never run.
    host->Invoke("Late", 0.1f, [&] { ADD_FAILURE() << "call of a destroyed owner ran"; });
    Object::Destroy(host->gameObject());
    Step(30);
}
