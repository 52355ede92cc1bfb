/*
 * Checks sequences, which place tweens, intervals and callbacks on one timeline and play them as a
 * unit. A sequence is built first and then driven by Frames, where sixteen frames make one second,
 * so positions can be worked out by counting: 12 frames are 0.75 s. Probes record their start,
 * step, complete and kill events, and most tests compare those lists or the probe's value at a
 * chosen frame. Items can be added only until the sequence begins to play; from then on the inner
 * tweens live and end with it.
 */
#include <gtest/gtest.h>

#include "TweenFixture.h"

namespace Slurp::Test {
namespace {

using Engine::Ease;
using Engine::LoopType;
using Engine::Sequence;
using Engine::Tween;
namespace Tweens = Engine::Tweens;

// Records where on the timeline things happen. Mark reads the member seq, so a test that uses it
// must store its sequence there and not only in a local.
class SequenceTest : public TweenTest {
protected:
    // Where the timeline of `seq` stands when each recorded event happens.
    void Mark(const std::string& what) { marks.push_back({what, seq.Elapsed()}); }
    Sequence seq;
    struct MarkAt {
        std::string what;
        double at;
    };
    std::vector<MarkAt> marks;
    // Gives the first mark of that name. No timeline position is negative, so -1 makes an event
    // that never happened fail the comparison.
    double At(const std::string& what) const {
        for (auto& m : marks)
            if (m.what == what) return m.at;
        return -1;
    }
};

TEST_F(SequenceTest, LeadingIntervalHoldsThenTheTweenStartsFromTheValueAtThatMoment) {
    TweenProbe* p = MakeProbe();
    p->value = 1.0f;
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(0.5f).Append(p->TweenTo(0.0f, 0.25f, "fade"));
    s.OnComplete([p] { p->events.push_back("seq.complete"); });
    EXPECT_FLOAT_EQ(s.Duration(), 0.75f);
    Frames(7);
    EXPECT_EQ(p->writes, 0) << "nothing moves during the interval";
    // Changed after 7 frames (0.4375 s), just before the tween's turn at 0.5 s. After 10 frames
    // the tween is half done: from 0.5 to 0 that is 0.25, whereas a start value taken at building
    // time would give 0.5.
    p->value = 0.5f;
    Frames(3);
    EXPECT_FLOAT_EQ(p->value, 0.25f) << "halfway from the value it had when its turn came";
    Frames(2);
    EXPECT_EQ(p->value, 0.0f);
    EXPECT_FALSE(s.IsActive());
    EXPECT_EQ(p->events, (std::vector<std::string>{"fade.start", "fade.step", "fade.complete", "seq.complete", "fade.kill"}));
}

TEST_F(SequenceTest, AppendJoinInsertAndCallbacksPlaceItemsOnTheTimeline) {
    TweenProbe* p = MakeProbe();
    auto tween = [&](const std::string& name, float seconds) {
        return p->TweenTo(1.0f, seconds, name).OnStart([this, name] { Mark(name); });
    };
    // The member is assigned and s only refers to it, because the callbacks read seq.Elapsed().
    Sequence& s = seq = Tweens::NewSequence();
    s.Append(tween("a", 1.0f))                    // 0 .. 1
        .Join(tween("b", 0.5f))                   // 0 .. 0.5
        .Append(tween("c", 1.0f))                 // 1 .. 2
        .Insert(0.25f, tween("d", 0.25f))         // 0.25 .. 0.5
        .AppendCallback([this] { Mark("end"); })  // 2
        .InsertCallback(1.5f, [this] { Mark("mid"); })
        .PrependInterval(0.5f);  // everything 0.5 later
    EXPECT_FLOAT_EQ(s.Duration(), 2.5f);
    Frames(16 * 3);
    // PrependInterval moves items already placed, callbacks included: "c" goes from 1 to 1.5 and
    // "mid" from 1.5 to 2.0. All these times are whole numbers of sixteenths, so they can be
    // compared exactly.
    const std::pair<const char*, double> expected[] = {{"a", 0.5}, {"b", 0.5},   {"d", 0.75},
                                                       {"c", 1.5}, {"mid", 2.0}, {"end", 2.5}};
    for (auto& [what, at] : expected) EXPECT_DOUBLE_EQ(At(what), at) << what;
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, OneLongFrameStillPlaysItemsInOrder) {
    TweenProbe* p = MakeProbe();
    Sequence s = Tweens::NewSequence();
    s.Append(p->TweenTo(2.0f, 0.1f, "up"))
        .AppendCallback([p] { p->events.push_back("call@" + std::to_string(static_cast<int>(p->value))); })
        .Append(p->TweenTo(5.0f, 0.1f, "more"));
    // One 0.3 s frame spans both 0.1 s tweens and the callback between them. "call@2" proves that
    // the first tween had written its end value before the callback ran, and the kills come only
    // once the whole sequence is over.
    Step(1, 0.3f);
    EXPECT_EQ(p->value, 5.0f);
    EXPECT_EQ(p->events, (std::vector<std::string>{"up.start", "up.step", "up.complete", "call@2", "more.start", "more.step",
                                                   "more.complete", "up.kill", "more.kill"}));
}

TEST_F(SequenceTest, StarLikeGroupRunsTogetherAndEndsTogether) {
    TweenProbe* a = MakeProbe();
    TweenProbe* b = MakeProbe();
    Sequence s = Tweens::NewSequence();
    // Join on an empty sequence places the item at 0, so both start together. Out-expo at half
    // time is 1 - 2^-5 = 0.96875.
    s.Join(a->TweenTo(1.0f, 1.0f).SetEase(Ease::OutExpo)).Join(b->TweenTo(1.0f, 1.0f).SetEase(Ease::OutExpo));
    Frames(8);
    EXPECT_FLOAT_EQ(a->value, 0.96875f);
    EXPECT_FLOAT_EQ(b->value, 0.96875f);
    Frames(8);
    EXPECT_EQ(a->value, 1.0f);
    EXPECT_FALSE(s.IsActive());
}

TEST_F(SequenceTest, RestartLoopsReplayEveryItemAndYoyoComesBack) {
    TweenProbe* p = MakeProbe();
    int calls = 0;
    Sequence s = Tweens::NewSequence();
    s.Append(p->TweenTo(1.0f, 0.5f)).AppendCallback([&] { ++calls; }).SetLoops(3);
    // 20 frames are 1.25 s: two passes of 0.5 s, then 0.25 s of the third.
    Frames(16 + 4);
    EXPECT_FLOAT_EQ(p->value, 0.5f) << "third pass, halfway";
    Frames(4);
    EXPECT_EQ(calls, 3);
    EXPECT_EQ(p->Count("t.complete"), 3);
    EXPECT_FALSE(s.IsActive());

    TweenProbe* q = MakeProbe();
    Sequence y = Tweens::NewSequence();
    y.Append(q->TweenTo(1.0f, 0.5f)).SetLoops(2, LoopType::Yoyo);
    // 10 frames are 0.625 s, which is 0.125 s into the return. A quarter of the way back from 1 is
    // 0.75.
    Frames(8 + 2);
    EXPECT_FLOAT_EQ(q->value, 0.75f) << "on the way back";
    Frames(6);
    EXPECT_EQ(q->value, 0.0f);
    EXPECT_FALSE(y.IsActive());
}

TEST_F(SequenceTest, KillingTheSequenceKillsItsTweensWithoutCompletingThem) {
    TweenProbe* p = MakeProbe();
    Tween inner = p->TweenTo(1.0f, 1.0f);
    Sequence s = Tweens::NewSequence();
    s.Append(inner);
    Frames(4);
    EXPECT_TRUE(inner.IsActive());
    // A tween inside a sequence cannot be killed through its own handle; the call only warns, and
    // the tween goes on until the sequence is killed.
    inner.Kill();
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "ends with its sequence"));
    EXPECT_TRUE(inner.IsActive());
    s.Kill();
    EXPECT_FALSE(inner.IsActive());
    Frames(16);
    // The value stays where 4 of 16 frames had brought it.
    EXPECT_FLOAT_EQ(p->value, 0.25f);
    EXPECT_EQ(p->Count("t.complete"), 0);
    EXPECT_EQ(p->Count("t.kill"), 1);
}

TEST_F(SequenceTest, CompletingTheSequenceRunsEverythingLeftInOrder) {
    TweenProbe* p = MakeProbe();
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(1.0f).Append(p->TweenTo(3.0f, 1.0f, "a")).AppendCallback([p] { p->events.push_back("call"); });
    Frames(2);
    // Called 0.125 s in, still inside the interval. The tween has not begun, yet it goes through
    // start, step and complete before the callback runs.
    s.Complete();
    EXPECT_EQ(p->value, 3.0f);
    EXPECT_EQ(p->events, (std::vector<std::string>{"a.start", "a.step", "a.complete", "call", "a.kill"}));
}

TEST_F(SequenceTest, DestroyedTargetOfAnInnerTweenStopsTheWholeSequenceSilently) {
    TweenProbe* p = MakeProbe();
    bool completed = false, called = false;
    Sequence s = Tweens::NewSequence();
    s.AppendInterval(0.5f).Append(p->TweenTo(1.0f, 0.5f)).AppendCallback([&] { called = true; });
    s.OnComplete([&] { completed = true; });
    Frames(2);
    // The target goes while the sequence is still in its interval, before the tween has touched
    // it. The sequence must end with neither the callback nor OnComplete.
    Engine::Object::Destroy(p->gameObject());
    Frames(32);
    EXPECT_FALSE(s.IsActive());
    EXPECT_FALSE(completed);
    EXPECT_FALSE(called);
}

TEST_F(SequenceTest, OnlyFreshTweensJoinAndOnlyBeforeTheSequencePlays) {
    TweenProbe* p = MakeProbe();
    Tween running = p->TweenTo(1.0f, 1.0f, "running");
    // One frame is enough to start the tween, and a started tween is refused.
    Frames(1);
    Sequence s = Tweens::NewSequence();
    s.Append(running);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "only a fresh tween"));
    s.Append(s);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "only a fresh tween"));
    s.Append(p->TweenTo(1.0f, 1.0f, "forever").SetLoops(-1));
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "cannot sit on a sequence's timeline"));
    Frames(1);
    // Cleared so that the warnings checked next come from the calls that follow.
    log.Clear();
    s.AppendInterval(1.0f);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "has begun playing"));
    s.SetEase(Ease::OutQuad);
    EXPECT_TRUE(log.Contains(Engine::LogLevel::Warning, "SetEase ignored"));
    // 17 frames since the sequence was made cover one pass of the 1 s tween. Had the late interval
    // been accepted, the sequence would last 2 s and still be active.
    Frames(16);
    EXPECT_FALSE(s.IsActive()) << "the endless tween played once";
    EXPECT_EQ(p->Count("running.complete"), 1) << "the refused tween ran on by itself";
}

TEST_F(SequenceTest, NestedSequencePlaysAsOneItem) {
    TweenProbe* p = MakeProbe();
    Sequence inner = Tweens::NewSequence();
    inner.AppendInterval(0.25f).Append(p->TweenTo(1.0f, 0.25f, "in"));
    Sequence outer = Tweens::NewSequence();
    // The inner sequence fills 0.5 .. 1 of the outer one, so its own tween runs from 0.75 (frame
    // 12) to 1 (frame 16). It starts from the -1 left by "first", which makes the value 0 at frame
    // 14.
    outer.Append(p->TweenTo(-1.0f, 0.5f, "first")).Append(inner);
    EXPECT_FLOAT_EQ(outer.Duration(), 1.0f);
    Frames(12);
    EXPECT_EQ(p->value, -1.0f) << "inner interval";
    Frames(2);
    EXPECT_FLOAT_EQ(p->value, 0.0f);
    Frames(2);
    EXPECT_EQ(p->value, 1.0f);
    EXPECT_FALSE(outer.IsActive());
}

}  // namespace
}  // namespace Slurp::Test
