/*
 * Steps tweens through a running engine and checks what they write, which callbacks fire in what
 * order, and what a handle does once its tween is gone. A typical test makes a probe, starts a
 * tween on its getter and setter, steps whole frames and compares value and events with figures
 * worked out by hand. Sixteen frames make one second, so frame counts read directly as fractions
 * of a tween's length. The default ease and the time scale are shared by all tweens, so the tests
 * that change them also set them back.
 */
#include <gtest/gtest.h>

#include "TweenFixture.h"
#include "engine/core/Time.h"
#include "engine/tween/TweenManager.h"

namespace Slurp::Test {
namespace {

using Engine::Ease;
using Engine::LoopType;
using Engine::Tween;
namespace Tweens = Engine::Tweens;

TEST_F(TweenTest, LinearTweenReachesItsEndExactlyOnTime) {
    TweenProbe* p = MakeProbe();
    Tween t = p->TweenTo(8.0f, 1.0f);
    Frames(8);
    EXPECT_FLOAT_EQ(p->value, 4.0f);
    EXPECT_TRUE(t.IsActive());
    EXPECT_FLOAT_EQ(t.Elapsed(), 0.5f);
    Frames(8);
    EXPECT_EQ(p->value, 8.0f);
    EXPECT_FALSE(t.IsActive());
    // The single loop counts as a step, so the step callback fires even without SetLoops, ahead of
    // completion; the kill callback comes last, also for a tween that ended by itself.
    EXPECT_EQ(p->events, (std::vector<std::string>{"t.start", "t.step", "t.complete", "t.kill"}));
    Frames(4);
    // One write per frame: 16 frames for 1 s, and the 4 extra frames add none.
    EXPECT_EQ(p->writes, 16) << "nothing is written after completion";
}

TEST_F(TweenTest, DefaultEaseIsOutQuadAndCanBeChanged) {
    TweenProbe* p = MakeProbe();
    Tweens::To(p->Getter(), p->Setter(), 1.0f, 1.0f);
    Frames(8);
    // OutQuad at half time gives 1 - (1 - 0.5)^2 = 0.75, where a linear ease would give 0.5.
    EXPECT_FLOAT_EQ(p->value, 0.75f);

    // The default is taken up by tweens made after this call, hence the second probe with a fresh
    // tween.
    Tweens::SetDefaultEase(Ease::Linear);
    TweenProbe* q = MakeProbe();
    Tweens::To(q->Getter(), q->Setter(), 1.0f, 1.0f);
    Frames(8);
    EXPECT_FLOAT_EQ(q->value, 0.5f);
    Tweens::Init();
    EXPECT_EQ(Tweens::DefaultEase(), Ease::OutQuad) << "Init restores the engine's defaults";
}

TEST_F(TweenTest, DelayPostponesTheStartAndTheStartValueIsReadWhenItEnds) {
    TweenProbe* p = MakeProbe();
    Tween t = p->TweenTo(10.0f, 1.0f).SetDelay(0.5f);
    Frames(4);
    EXPECT_EQ(p->writes, 0);
    EXPECT_TRUE(p->events.empty());
    p->value = 6.0f;  // moved meanwhile: the tween starts from here
    // The first 4 of these 12 frames use up the rest of the 0.5 s delay; the other 8 run half the
    // tween, from 6 towards 10, so the value is 6 + 4 * 0.5 = 8. Had the start been read at
    // creation, it would be 5.
    Frames(4 + 8);
    EXPECT_FLOAT_EQ(p->value, 8.0f);
    Frames(8);
    EXPECT_EQ(p->value, 10.0f);
    EXPECT_FALSE(t.IsActive());
}

// One row of the loop table. For the quarter point, Restart begins again at 0 and gives 0.25, Yoyo
// runs back from 1 and gives 0.75, and Incremental continues from the last end and gives 1.25.
struct LoopCase {
    int loops;
    LoopType type;
    float end;      // value after all loops (0 -> 1 per loop)
    float quarter;  // value a quarter into the second loop
};

// Yoyo needs both an even and an odd count: after 2 loops it is back at the start value, after 3
// it rests at the end value.
TEST_F(TweenTest, LoopsEndWhereTheirTypeSays) {
    const LoopCase cases[] = {
        {3, LoopType::Restart, 1.0f, 0.25f},
        {2, LoopType::Yoyo, 0.0f, 0.75f},
        {3, LoopType::Yoyo, 1.0f, 0.75f},
        {3, LoopType::Incremental, 3.0f, 1.25f},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.loops << " loops, type " << static_cast<int>(c.type));
        TweenProbe* p = MakeProbe();
        Tween t = p->TweenTo(1.0f, 1.0f).SetLoops(c.loops, c.type);
        // 20 frames are 1.25 s, a quarter into the second 1 s loop.
        Frames(16 + 4);
        EXPECT_FLOAT_EQ(p->value, c.quarter);
        // Steps the frames still missing to the full length: 12 for two loops, 28 for three.
        Frames(16 * c.loops - 20);
        EXPECT_FLOAT_EQ(p->value, c.end);
        EXPECT_FALSE(t.IsActive());
        // The last loop reports a step as well as the completion, so steps equal the loop count
        // while completion comes once.
        EXPECT_EQ(p->Count("t.step"), c.loops);
        EXPECT_EQ(p->Count("t.complete"), 1);
    }
}

TEST_F(TweenTest, EndlessLoopRunsUntilCompletedWhichEndsTheCurrentLoop) {
    TweenProbe* p = MakeProbe();
    Tween t = p->TweenTo(1.0f, 1.0f).SetLoops(-1, LoopType::Yoyo);
    // 164 frames are 10.25 s, which is loop index 10. Even indexes run forward and odd ones
    // backward.
    Frames(16 * 10 + 4);  // in an odd (backward) loop... of index 10: forward
    EXPECT_TRUE(t.IsActive());
    // An endless tween has no total length and reports -1 instead.
    EXPECT_EQ(t.Duration(), -1.0f);
    EXPECT_EQ(p->Count("t.complete"), 0);
    // At 11.25 s the backward loop has covered a quarter of the way from 1 to 0, giving 0.75.
    Frames(16);  // now in loop 11, backward, at a quarter
    EXPECT_FLOAT_EQ(p->value, 0.75f);
    t.Complete();
    EXPECT_EQ(p->value, 0.0f) << "the backward loop ends at the start value";
    EXPECT_FALSE(t.IsActive());
    EXPECT_EQ(p->Count("t.complete"), 1);
}

// With SetRelative the end value is added to the start value: 5 + 2 = 7, where an absolute end
// would stop at 2.
TEST_F(TweenTest, RelativeEndIsAnOffsetFromTheStart) {
    TweenProbe* p = MakeProbe();
    p->value = 5.0f;
    p->TweenTo(2.0f, 0.5f).SetRelative();
    Frames(8);
    EXPECT_EQ(p->value, 7.0f);
}

// SetUpdate(true) takes a tween off the scaled clock. A delayed call runs on real time unless its
// last argument is false, so with the scale at 0 the unscaled tween and the first call go on while
// the others stand still.
TEST_F(TweenTest, TimeScaleStopsScaledTweensOnlyAndRealTimeDelayedCallsRunOn) {
    TweenProbe* scaled = MakeProbe();
    TweenProbe* unscaled = MakeProbe();
    scaled->TweenTo(1.0f, 1.0f);
    unscaled->TweenTo(1.0f, 1.0f).SetUpdate(true);
    int realCalls = 0, gameCalls = 0;
    Tweens::DelayedCall(1.5f, [&] { ++realCalls; });
    Tweens::DelayedCall(
        0.5f, [&] { ++gameCalls; }, false);
    Engine::Time::SetTimeScale(0.0f);
    // 23 frames are 1.4375 s, one frame short of the 1.5 s call, so the next step pins down the
    // exact frame it fires on.
    Frames(23);
    EXPECT_EQ(realCalls, 0);
    Frames(1);
    EXPECT_EQ(realCalls, 1) << "1.5 s of real time";
    EXPECT_EQ(gameCalls, 0);
    EXPECT_EQ(scaled->value, 0.0f);
    EXPECT_EQ(unscaled->value, 1.0f);
    Engine::Time::SetTimeScale(1.0f);
    // Half a second of scaled time is just enough for the 0.5 s game call and half of the scaled
    // tween; nothing was saved up while the scale was 0.
    Frames(8);
    EXPECT_EQ(gameCalls, 1);
    EXPECT_FLOAT_EQ(scaled->value, 0.5f);
}

TEST_F(TweenTest, KillWithoutCompleteStopsWhereItIsAndCallsNoCompletion) {
    TweenProbe* p = MakeProbe();
    Tween t = p->TweenTo(1.0f, 1.0f);
    Frames(8);
    t.Kill();
    EXPECT_FALSE(t.IsActive());
    Frames(16);
    EXPECT_FLOAT_EQ(p->value, 0.5f);
    EXPECT_EQ(p->events, (std::vector<std::string>{"t.start", "t.kill"}));
    t.Kill();  // a dead handle does nothing
    t.Complete();
    EXPECT_EQ(p->events.size(), 2u);
}

// Completing a tween still in its delay has to start it first: the start value 1 is read, the
// relative end becomes 1 + 3 = 4, and all four callbacks fire in their usual order within the Kill
// call.
TEST_F(TweenTest, KillWithCompleteJumpsToTheEndEvenBeforeStarting) {
    TweenProbe* p = MakeProbe();
    p->value = 1.0f;
    Tween t = p->TweenTo(3.0f, 1.0f).SetDelay(5.0f).SetRelative();
    t.Kill(true);
    EXPECT_EQ(p->value, 4.0f);
    EXPECT_EQ(p->events, (std::vector<std::string>{"t.start", "t.step", "t.complete", "t.kill"}));
}

TEST_F(TweenTest, KillAllStopsEveryTweenAndDelayedCall) {
    TweenProbe* p = MakeProbe();
    p->TweenTo(1.0f, 1.0f, "a");
    p->TweenTo(1.0f, 2.0f, "b").SetLoops(-1);
    bool called = false;
    Tween call = Tweens::DelayedCall(0.5f, [&] { called = true; });
    Frames(2);
    // A delayed call is counted and killed like a tween, which makes three here with the two of
    // the probe.
    EXPECT_EQ(Tweens::ActiveCount(), 3);
    EXPECT_EQ(Tweens::KillAll(), 3);
    EXPECT_EQ(Tweens::ActiveCount(), 0);
    EXPECT_FALSE(call.IsActive());
    // Two seconds, long enough for the call at 0.5 s and the end of "a" at 1 s to show up if
    // either had survived.
    Frames(32);
    EXPECT_FALSE(called);
    EXPECT_EQ(p->Count("a.complete") + p->Count("b.complete"), 0);
    EXPECT_EQ(p->Count("a.kill") + p->Count("b.kill"), 2);
}

TEST_F(TweenTest, KillByTargetLeavesOtherTargetsRunning) {
    TweenProbe* a = MakeProbe("A");
    TweenProbe* b = MakeProbe("B");
    a->TweenTo(1.0f, 1.0f);
    a->TweenTo(1.0f, 1.0f).SetDelay(0.25f);
    b->TweenTo(1.0f, 1.0f);
    // The second tween is still waiting out its delay but already belongs to its target, so it is
    // counted and killed too.
    EXPECT_EQ(Tweens::CountOf(a), 2);
    EXPECT_EQ(Tweens::Kill(a), 2);
    EXPECT_FALSE(Tweens::IsTweening(a));
    EXPECT_TRUE(Tweens::IsTweening(b));
    Frames(16);
    EXPECT_EQ(a->value, 0.0f);
    EXPECT_EQ(b->value, 1.0f);
    EXPECT_EQ(Tweens::Kill(nullptr), 0);
}

TEST_F(TweenTest, KillOnAnObjectReachesTheTweensOfItsComponents) {
    TweenProbe* a = MakeProbe("Card");
    Engine::GameObject* card = a->gameObject();
    auto* b = card->AddComponent<TweenProbe>();
    TweenProbe* other = MakeProbe("Other");
    a->TweenTo(1.0f, 1.0f);
    b->TweenTo(1.0f, 1.0f);
    Tweens::To(card, a->Getter(), a->Setter(), 1.0f, 1.0f);
    other->TweenTo(1.0f, 1.0f);
    // Three are reached: one targeting each of the card's two components and one targeting the
    // card object itself. The tween on the other object stays.
    EXPECT_EQ(Tweens::KillOn(card), 3);
    EXPECT_EQ(Tweens::ActiveCount(), 1);
    EXPECT_EQ(Tweens::KillOn(nullptr), 0);
}

TEST_F(TweenTest, DestroyedTargetStopsTheTweenWithoutAnyCallback) {
    TweenProbe* p = MakeProbe();
    bool touched = false, killed = false;
    // This OnKill replaces the one the fixture set. It writes to a local rather than to the probe,
    // so it could be observed even after the probe is gone.
    Tween t = p->TweenTo(1.0f, 1.0f).OnUpdate([p, &touched] { touched = p->value > 0.6f; }).OnKill([&] { killed = true; });
    Frames(8);
    Engine::Object::Destroy(p->gameObject());
    Frames(1);  // destroyed at the end of this frame
    EXPECT_FALSE(touched);
    Frames(16);  // the setter and the callbacks above would touch freed memory (ASan)
    EXPECT_FALSE(t.IsActive());
    EXPECT_FALSE(killed) << "OnKill belongs to the dead target too";
    EXPECT_EQ(Tweens::ActiveCount(), 0);
}

// The probe goes away in the OnUpdate of frame 4, the frame in which the 0.25 s tween reaches 1.
// Completion would follow in that same frame, so the target has to be checked again between
// callbacks, not just once per frame.
TEST_F(TweenTest, TargetDestroyedImmediatelyInsideItsOwnCallbackIsNotCalledAgain) {
    TweenProbe* p = MakeProbe();
    int completions = 0;
    Tween t = Tweens::To(p, p->Getter(), p->Setter(), 1.0f, 0.25f)
                  .OnUpdate([p] {
                      if (p->value >= 1.0f) Engine::Object::DestroyImmediate(p->gameObject());
                  })
                  .OnComplete([&] { ++completions; });
    Frames(8);
    EXPECT_EQ(completions, 0);
    EXPECT_FALSE(t.IsActive());
}

TEST_F(TweenTest, CallbacksMayKillTheirOwnTweenOrEveryTween) {
    TweenProbe* p = MakeProbe();
    Tween self;
    // The handle is declared before the tween is made because the lambda captures it by reference;
    // it is filled in by the time the first frame runs the callback.
    self = p->TweenTo(1.0f, 1.0f, "self").OnUpdate([&self] { self.Kill(); });
    p->TweenTo(1.0f, 1.0f, "all").OnComplete([p] {
        // Setting OnComplete replaces the fixture's recording callback, so the event is recorded
        // by hand here.
        p->events.push_back("all.complete");
        Tweens::KillAll();  // this tween included: it is still running during its OnComplete
    });
    Tween other = Tweens::To([] { return 0.0f; }, [](float) {}, 1.0f, 5.0f);
    Frames(1);
    EXPECT_FALSE(self.IsActive());
    Frames(16);
    EXPECT_FALSE(other.IsActive()) << "killed by the other tween's completion";
    EXPECT_EQ(p->Count("self.kill"), 1);
    EXPECT_EQ(p->Count("all.complete"), 1);
    // KillAll meets a tween that is already finishing; its kill callback must still come only
    // once.
    EXPECT_EQ(p->Count("all.kill"), 1);
}

TEST_F(TweenTest, CallbackMayReplaceItselfWhileRunning) {
    TweenProbe* p = MakeProbe();
    int first = 0, second = 0;
    Tween t;
    t = p->TweenTo(1.0f, 1.0f).OnUpdate([&] {
        ++first;
        t.OnUpdate([&] { ++second; });  // destroys the running lambda's captures if done in place
    });
    Frames(3);
    EXPECT_EQ(first, 1);
    // Frame 1 runs the first callback, which installs the second; frames 2 and 3 run the second.
    EXPECT_EQ(second, 2);
}

// A record's index is not enough to identify a tween, since a later tween can get the same one.
// Calls through the old handle have to be ignored rather than land on the new tween.
TEST_F(TweenTest, StaleHandleNeverReachesTheTweenThatReusedItsRecord) {
    TweenProbe* p = MakeProbe();
    Tween old = p->TweenTo(1.0f, 1.0f, "old");
    old.Kill();
    Frames(1);  // the record is recycled after the pass
    Tween fresh = p->TweenTo(1.0f, 1.0f, "fresh");
    EXPECT_EQ(fresh.Id().index, old.Id().index) << "the pool reuses the record";
    old.Kill();
    old.SetLoops(-1);
    EXPECT_TRUE(fresh.IsActive());
    // Had the stale SetLoops(-1) got through, "fresh" would loop on and never complete.
    Frames(16);
    EXPECT_EQ(p->Count("fresh.complete"), 1);
}

TEST_F(TweenTest, PausedTweenHoldsItsValue) {
    TweenProbe* p = MakeProbe();
    Tween t = p->TweenTo(1.0f, 1.0f).Pause();
    Frames(8);
    EXPECT_FALSE(t.IsPlaying());
    EXPECT_TRUE(t.IsActive());
    EXPECT_EQ(p->writes, 0);
    t.Play();
    // Paused frames do not count: 8 frames after Play the tween is at 0.5, not at its end.
    Frames(8);
    EXPECT_FLOAT_EQ(p->value, 0.5f);
}

// Records the probe's value in Update and LateUpdate of every frame.
class FrameOrderProbe : public Engine::Behaviour {
public:
    // Has to be set before the first frame, because both callbacks read through it
    // unconditionally.
    TweenProbe* probe = nullptr;
    std::vector<float> inUpdate, inLateUpdate;
    void Update() override { inUpdate.push_back(probe->value); }
    void LateUpdate() override { inLateUpdate.push_back(probe->value); }
};

TEST_F(TweenTest, TweensAdvanceAfterUpdateAndBeforeLateUpdate) {
    TweenProbe* p = MakeProbe();
    auto* order = Make("Order")->AddComponent<FrameOrderProbe>();
    order->probe = p;
    // Frame 0 runs without a tween, so index 1 in both lists is the tween's first frame.
    Frames(1);
    p->TweenTo(1.0f, 0.25f);  // made between frames, as Update would
    Frames(2);
    ASSERT_EQ(order->inUpdate.size(), 3u);
    EXPECT_EQ(order->inUpdate[1], 0.0f);
    EXPECT_FLOAT_EQ(order->inLateUpdate[1], 0.25f) << "the first frame already moves the tween";
    EXPECT_FLOAT_EQ(order->inUpdate[2], 0.25f);
    // Each frame moves the 0.25 s tween by a quarter. Update therefore sees the value of the
    // previous frame, and LateUpdate that of the current one.
    EXPECT_FLOAT_EQ(order->inLateUpdate[2], 0.5f);
}

TEST_F(TweenTest, TweensOfEveryValueType) {
    Engine::Vector2 v2{0.0f};
    Engine::Vector3 v3{0.0f};
    Engine::Color c = Engine::Color::Black();
    Engine::Quaternion q = Engine::Quat::Identity();
    Tweens::To([&] { return v2; }, [&](Engine::Vector2 v) { v2 = v; }, Engine::Vector2(2, 4), 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return v3; }, [&](const Engine::Vector3& v) { v3 = v; }, Engine::Vector3(2, 4, 6), 1.0f)
        .SetEase(Ease::Linear);
    Tweens::To([&] { return c; }, [&](Engine::Color v) { c = v; }, Engine::Color(1, 0.5f, 0, 0), 1.0f).SetEase(Ease::Linear);
    Tweens::To([&] { return q; }, [&](Engine::Quaternion v) { q = v; }, Engine::Quat::Euler(0, 90, 0), 1.0f)
        .SetEase(Ease::Linear);
    Frames(8);
    EXPECT_EQ(v2, Engine::Vector2(1, 2));
    EXPECT_EQ(v3, Engine::Vector3(1, 2, 3));
    EXPECT_FLOAT_EQ(c.g, 0.25f);
    // Black starts with alpha 1 and the end has alpha 0, so half way is 0.5; green goes from 0 to
    // 0.5 and is at 0.25.
    EXPECT_FLOAT_EQ(c.a, 0.5f);
    // Rotations are compared by the angle between them, with a small tolerance for rounding in the
    // interpolation.
    EXPECT_NEAR(Engine::Quat::Angle(q, Engine::Quat::Euler(0, 45, 0)), 0.0f, 0.05f);
    Frames(8);
    EXPECT_EQ(c, Engine::Color(1, 0.5f, 0, 0));
    EXPECT_NEAR(Engine::Quat::Angle(q, Engine::Quat::Euler(0, 90, 0)), 0.0f, 0.05f);
}

TEST_F(TweenTest, ImpossibleSettingsAreLoggedAndReplaced) {
    TweenProbe* p = MakeProbe();
    Tween t = p->TweenTo(1.0f, -2.0f).SetDelay(-1.0f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "duration -2"));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "delay -1"));
    Frames(1);
    EXPECT_EQ(p->value, 1.0f) << "a zero-length tween ends on its first frame";
    EXPECT_FALSE(t.IsActive());
    TweenProbe* q = MakeProbe();
    Tween late = q->TweenTo(1.0f, 1.0f);
    Frames(1);
    // Made absolute, the tween has already played a frame when it is asked to be relative, which
    // is too late and logged as a warning.
    late.SetRelative();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "SetRelative once the tween has begun playing"));
    Tweens::To(std::function<float()>(), q->Setter(), 1.0f, 1.0f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "To() without a getter or a setter"));
}

// A loop of no length could repeat without end inside a single frame; ending one loop per frame
// keeps the frame finite, so 3 frames give 3 steps.
TEST_F(TweenTest, EndlessZeroLengthLoopEndsOneLoopPerFrame) {
    TweenProbe* p = MakeProbe();
    p->TweenTo(1.0f, 0.0f).SetLoops(-1);
    Frames(3);
    EXPECT_EQ(p->Count("t.step"), 3);
}

// Uses TEST, not the fixture, so that no engine exists. The console is silenced around the
// expected error, while the capture still receives it.
TEST(TweenWithoutEngine, MakesNothingAndSaysSo) {
    Engine::Log::SetConsoleEnabled(false);
    LogCapture log;
    float v = 0;
    Tween t = Tweens::To([&] { return v; }, [&](float x) { v = x; }, 1.0f, 1.0f);
    EXPECT_FALSE(t.IsActive());
    // Settings chained on an inactive handle must be harmless, since callers chain them without
    // checking.
    t.SetEase(Ease::Linear).Kill();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Error, "Tween: To() needs a running engine"));
    Engine::Log::SetConsoleEnabled(true);
}

TEST_F(TweenTest, HandleOfAnEarlierEngineIsInactive) {
    TweenProbe* p = MakeProbe();
    Tween t = p->TweenTo(1.0f, 1.0f);
    Engine::detail::TweenId foreign = t.Id();
    // Changes only the manager part of the id. Index and all else still match a live tween, yet
    // the handle must be inactive.
    foreign.manager += 1000;
    EXPECT_FALSE(Tween(foreign).IsActive());
    EXPECT_TRUE(t.IsActive());
}

}  // namespace
}  // namespace Slurp::Test
