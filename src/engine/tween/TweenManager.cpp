/*
 * Owns the pooled tween records and plays them once per late frame. Update steps each top-level
 * tween through Advance, which uses up the delay, calls Begin once and hands the remaining time to
 * Play; a sequence's Play in turn advances its children through PlayTimeline. Ending has two
 * stages: End makes the handles inactive at once, and EndPass recycles the records when no pass is
 * running. The counter _updating, raised around every stretch that may run callbacks, keeps
 * records and list positions valid while callbacks create or kill tweens.
 */
#include "engine/tween/TweenManager.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/tween/internal/TweenRecord.h"

namespace Engine {

using detail::NoTween;
using detail::SequenceItem;
using detail::TweenId;
using detail::TweenKind;
using detail::TweenRecord;

namespace {
// Tells the engines of successive Runtimes apart (see TweenId). Main thread only.
uint32_t s_nextSerial = 1;
// Used as a time step that reaches any end: subtracting a finite delay or duration from infinity
// leaves infinity, so one step can run through many loops.
constexpr float Forever = std::numeric_limits<float>::infinity();
}  // namespace

TweenManager::TweenManager() : _serial(s_nextSerial++) {
    Runtime* rt = Runtime::Current();
    // Its own stream, so shakes never disturb the game's Random sequence.
    _random.Seed((rt ? rt->Settings().seed : 1u) ^ 0x5eed7a11u);
    Reserve(BlockSize);
}

TweenManager::~TweenManager() = default;

// Blocks are separate arrays held by pointer, so a TweenRecord reference stays valid when a
// callback makes the pool grow.
inline TweenRecord& TweenManager::At(uint32_t index) const { return _blocks[index / BlockSize][index % BlockSize]; }

TweenManager* TweenManager::Instance(const char* caller) {
    Runtime* rt = Runtime::Current();
    if (!rt) {
        Log::Error(std::string("Tween: ") + caller + " needs a running engine; nothing was animated.");
        return nullptr;
    }
    return &rt->GetSystem<TweenManager>();
}

// Id 0 belongs to default-made handles, and real serials start at 1. A serial from an earlier
// Runtime does not match and gives null.
TweenManager* TweenManager::Owner(const TweenId& id) {
    Runtime* rt = Runtime::Current();
    if (!rt || id.manager == 0) return nullptr;
    TweenManager* m = rt->FindSystem<TweenManager>();
    return m && m->_serial == id.manager ? m : nullptr;
}

void TweenManager::OnLateFrame() { Update(Time::DeltaTime(), Time::UnscaledDeltaTime()); }

// ---- pool ------------------------------------------------------------------------------

void TweenManager::ResetSettings() { _defaultEase = Ease::OutQuad; }

// Grows in whole blocks, so the pool may end up larger than asked for; it never shrinks here.
void TweenManager::Reserve(size_t count) {
    while (PoolSize() < count) Grow();
    _active.reserve(std::max(_active.capacity(), count));
    _ended.reserve(std::max(_ended.capacity(), count));
}

void TweenManager::Grow() {
    uint32_t first = static_cast<uint32_t>(PoolSize());
    _blocks.push_back(std::make_unique<TweenRecord[]>(BlockSize));
    // Room for every index of the pool, so that putting a record back in Release never has to
    // allocate.
    _free.reserve(PoolSize());
    // Lowest indices are handed out first.
    for (uint32_t i = BlockSize; i-- > 0;) _free.push_back(first + i);
}

uint32_t TweenManager::Allocate() {
    if (_free.empty()) Grow();
    uint32_t index = _free.back();
    _free.pop_back();
    TweenRecord& r = At(index);
    r.alive = true;
    // Other fields still hold their defaults, from construction or from Release; the kind is left
    // to the caller.
    r.ease = _defaultEase;
    if (_active.size() == _active.capacity()) _active.reserve(_active.size() * 2 + BlockSize);
    _active.push_back(index);
    return index;
}

TweenId TweenManager::NewTween(float duration) {
    // The negated test also refuses NaN. An infinite duration would never let a loop end.
    if (!(duration >= 0.0f) || std::isinf(duration)) {
        Log::Warning("Tween: duration " + std::to_string(duration) + " is not a length of time; the tween plays as 0 seconds.");
        duration = 0.0f;
    }
    uint32_t index = Allocate();
    TweenRecord& r = At(index);
    r.kind = TweenKind::Tweener;
    r.duration = duration;
    return {_serial, index, r.generation};
}

TweenId TweenManager::NewSequence() {
    uint32_t index = Allocate();
    TweenRecord& r = At(index);
    r.kind = TweenKind::Sequence;
    r.ease = Ease::Linear;
    r.sequence = std::make_unique<detail::SequenceData>();
    return {_serial, index, r.generation};
}

// The generation test is what rejects an old handle whose slot now holds a newer tween.
TweenRecord* TweenManager::Find(const TweenId& id) {
    if (id.manager != _serial || id.index >= PoolSize()) return nullptr;
    TweenRecord& r = At(id.index);
    return r.alive && r.generation == id.generation ? &r : nullptr;
}

void TweenManager::Release(uint32_t index) {
    TweenRecord& r = At(index);
    // Children go first, while the item list that names them still exists. Only roots are put in
    // _ended, so this walk is how child records get back to the pool.
    if (r.sequence)
        for (SequenceItem& it : r.sequence->items)
            if (it.child != NoTween) Release(it.child);
    uint32_t generation = r.generation;
    r.DestroyPlugin();
    r.onStart = nullptr;
    r.onUpdate = nullptr;
    r.onStepComplete = nullptr;
    r.onComplete = nullptr;
    r.onKill = nullptr;
    r.sequence.reset();
    r.target.Reset();
    r.targetIdentity = nullptr;
    r.hasTarget = false;
    r.paused = r.started = r.complete = r.independent = r.relative = false;
    r.loopType = LoopType::Restart;
    r.loops = 1;
    r.completedLoops = 0;
    r.delay = r.delayElapsed = r.duration = r.position = r.clock = 0.0f;
    r.parent = NoTween;
    r.shape = EaseShape{};
    // The generation survives the reset, because MarkEnded has raised it and older handles must
    // keep failing to match.
    r.generation = generation;
    _free.push_back(index);
}

void TweenManager::ReleaseEnded() {
    for (uint32_t index : _ended) Release(index);
    _ended.clear();
}

void TweenManager::Compact() {
    if (!_activeDirty) return;
    std::erase_if(_active, [this](uint32_t i) {
        const TweenRecord& r = At(i);
        return !r.alive || r.parent != NoTween;
    });
    _activeDirty = false;
}

// Does nothing inside a pass, where loops still rely on list positions and records. Compact runs
// first, so an index has left _active before it becomes free; a reused record then cannot be
// listed twice.
void TweenManager::EndPass() {
    if (_updating > 0) return;
    Compact();
    ReleaseEnded();
}

// ---- the frame pass --------------------------------------------------------------------

void TweenManager::Update(float scaledDelta, float unscaledDelta) {
    ++_updating;
    // Tweens made by callbacks during this pass start with the next one.
    const size_t count = _active.size();
    for (size_t i = 0; i < count; ++i) {
        // Read by index rather than by iterator, since a callback that makes a tween may
        // reallocate _active.
        uint32_t index = _active[i];
        TweenRecord& r = At(index);
        // Ended tweens and sequence children can linger in the list until the next Compact.
        if (!r.alive || r.parent != NoTween || r.paused) continue;
        // Gone needs no handling, because whoever reported it has already ended the tween.
        if (Advance(index, r.independent ? unscaledDelta : scaledDelta) == Step::Completed) Finish(index);
    }
    --_updating;
    EndPass();
}

bool TweenManager::TargetGone(const TweenRecord& rec) const { return rec.hasTarget && !rec.target.Alive(); }

// A tween whose target is gone takes its whole sequence with it, so the ending has to start at the
// top.
uint32_t TweenManager::RootOf(uint32_t index) const {
    while (At(index).parent != NoTween) index = At(index).parent;
    return index;
}

// Runs `fn` of record `index` unless its target is gone; false when the tween did not survive.
bool TweenManager::Fire(uint32_t index, std::function<void()>& fn) {
    TweenRecord& r = At(index);
    if (TargetGone(r)) {
        End(RootOf(index), false);
        return false;
    }
    if (!fn) return true;
    const uint32_t generation = r.generation;
    // Called from a local, so that the callback may replace itself (or its tween's others)
    // without destroying the function that is running.
    std::function<void()> call = std::move(fn);
    call();
    // The record can still be read here because nothing is recycled during a pass. A changed
    // generation means the callback ended this tween, and the caller must stop working on it.
    if (!r.alive || r.generation != generation) return false;
    // Put back for the next loop or frame, unless the callback installed a successor.
    if (!fn) fn = std::move(call);
    return true;
}

// Returns Running, Completed when the last loop has ended (the caller then finishes the tween), or
// Gone when it was ended on the way.
TweenManager::Step TweenManager::Advance(uint32_t index, float dt) {
    TweenRecord& r = At(index);
    if (TargetGone(r)) {
        End(RootOf(index), false);
        return Step::Gone;
    }
    r.clock += dt;
    if (r.delayElapsed < r.delay) {
        r.delayElapsed += dt;
        if (r.delayElapsed < r.delay) return Step::Running;
        // Time beyond the delay goes into the first loop: with a delay of 0.5, 0.4 already waited
        // and a step of 0.3, the tween starts 0.2 seconds in.
        dt = r.delayElapsed - r.delay;
        r.delayElapsed = r.delay;
    }
    if (!r.started && !Begin(index)) return Step::Gone;
    return Play(index, dt);
}

bool TweenManager::Begin(uint32_t index) {
    TweenRecord& r = At(index);
    // Set before anything else runs, so an OnStart callback can no longer edit the timeline or
    // change the delay.
    r.started = true;
    if (r.kind == TweenKind::Sequence) {
        for (SequenceItem& it : r.sequence->items) {
            if (it.child == NoTween || At(it.child).loops >= 0) continue;
            Log::Warning("Tween: a tween that loops forever cannot sit on a sequence's timeline; it plays once there.");
            At(it.child).loops = 1;
        }
        // Measured again because options of the children, such as their delay, may have changed
        // since they were added. From here on the length is fixed.
        r.duration = SequenceLength(r);
    } else if (r.plugin) {
        r.plugin->Begin(r.relative);
    }
    return Fire(index, r.onStart);
}

// One step may end several loops. With a duration of 1, a position of 0.9 and a step of 0.4, it
// renders the exact end, fires OnStepComplete, carries 0.3 over and renders again in the next
// loop.
TweenManager::Step TweenManager::Play(uint32_t index, float dt) {
    TweenRecord& r = At(index);
    r.position += dt;
    while (true) {
        const bool last = r.loops >= 0 && r.completedLoops + 1 >= r.loops;
        const bool atEnd = !(r.position < r.duration);
        const float position = atEnd ? r.duration : r.position;
        if (r.kind == TweenKind::Sequence) {
            const bool backward = r.loopType == LoopType::Yoyo && (r.completedLoops & 1);
            if (backward) RenderTimelineAt(index, r.duration - position);
            else if (PlayTimeline(index, position) == Step::Gone) return Step::Gone;
        } else {
            Render(r, position, r.completedLoops);
        }
        if (!atEnd) return Fire(index, r.onUpdate) ? Step::Running : Step::Gone;

        ++r.completedLoops;
        if (last) {
            if (!Fire(index, r.onUpdate) || !Fire(index, r.onStepComplete)) return Step::Gone;
            // Set before OnComplete, so Elapsed() called from there leaves out the leftover
            // position.
            r.complete = true;
            return Fire(index, r.onComplete) ? Step::Completed : Step::Gone;
        }
        if (!Fire(index, r.onStepComplete)) return Step::Gone;
        if (r.loopType == LoopType::Incremental && r.plugin) r.plugin->Advance();
        // completedLoops already names the coming loop. Odd yoyo loops run backwards from the
        // state the forward pass left, so items are reset only before a forward pass.
        if (r.kind == TweenKind::Sequence && !(r.loopType == LoopType::Yoyo && (r.completedLoops & 1))) ResetPass(index);
        if (r.duration <= 0.0f) {
            // An endless loop of no length ends one loop per frame, never more.
            r.position = 0.0f;
            return Fire(index, r.onUpdate) ? Step::Running : Step::Gone;
        }
        r.position -= r.duration;
    }
}

void TweenManager::Render(TweenRecord& r, float position, int loop) {
    if (!r.plugin) return;
    // A tween of no length goes straight to the end of its curve, which also avoids dividing by
    // zero.
    float t = r.duration > 0.0f ? position / r.duration : 1.0f;
    // Turned round before easing, so a backward loop retraces the forward curve: 0.25 into an odd
    // loop shows the value at 0.75.
    if (r.loopType == LoopType::Yoyo && (loop & 1)) t = 1.0f - t;
    r.plugin->Apply(EaseCurve::Evaluate(r.ease, t, r.shape));
}

// Plays the timeline forwards up to `upTo` seconds: items are reached in order, so a long frame
// still completes the earlier tween before a later one reads its start value.
TweenManager::Step TweenManager::PlayTimeline(uint32_t index, float upTo) {
    auto& items = At(index).sequence->items;
    for (size_t k = 0; k < items.size(); ++k) {
        SequenceItem& it = items[k];
        if (it.done) continue;
        // Items are sorted by start time, so all later ones are still ahead as well.
        if (it.start > upTo) break;
        if (it.child == NoTween) {
            // Marked before the call, so a timeline that is played again from within the callback
            // steps over this item.
            it.done = true;
            if (!Fire(index, it.callback)) return Step::Gone;
            continue;
        }
        TweenRecord& c = At(it.child);
        const float span = c.Span();
        // Reaching the end of its span completes the child exactly, whatever rounding the
        // sum of frame times left.
        const float dt = upTo - it.start >= span ? Forever : std::max(0.0f, upTo - it.start - c.clock);
        Step s = Advance(it.child, dt);
        if (s == Step::Gone) return Step::Gone;
        if (s == Step::Completed) it.done = true;
    }
    return Step::Running;
}

// Sets every started tween of the timeline to its value at `time`, latest items first so
// that earlier ones win where they overlap; no callbacks (backward yoyo passes).
void TweenManager::RenderTimelineAt(uint32_t index, float time) {
    auto& items = At(index).sequence->items;
    for (size_t k = items.size(); k-- > 0;) {
        const SequenceItem& it = items[k];
        // A child that never started has not read its start value, so there is nothing to go back
        // to.
        if (it.child == NoTween || !At(it.child).started) continue;
        RenderAt(it.child, std::clamp(time - it.start, 0.0f, At(it.child).Span()));
    }
}

// Finds loop and position from the clock alone and leaves the record's progress untouched. With a
// delay of 0.5, a duration of 1 and 2 loops, clock 1.75 gives loop 1 at 0.25; a clock past the end
// gives the end of the last loop.
void TweenManager::RenderAt(uint32_t index, float clock) {
    TweenRecord& r = At(index);
    const float t = std::max(0.0f, clock - r.delay);
    const int lastLoop = (r.loops < 0 ? 1 : r.loops) - 1;
    int loop = lastLoop;
    float position = r.duration;
    if (r.duration > 0.0f && t < r.duration * static_cast<float>(lastLoop + 1)) {
        loop = static_cast<int>(t / r.duration);
        position = t - static_cast<float>(loop) * r.duration;
    }
    if (r.kind == TweenKind::Tweener) {
        Render(r, position, loop);
    } else {
        const bool backward = r.loopType == LoopType::Yoyo && (loop & 1);
        RenderTimelineAt(index, backward ? r.duration - position : position);
    }
}

// Rewinds the children but leaves started set, so another pass neither fires OnStart nor reads the
// start values again.
void TweenManager::ResetPass(uint32_t index) {
    for (SequenceItem& it : At(index).sequence->items) {
        it.done = false;
        if (it.child == NoTween) continue;
        TweenRecord& c = At(it.child);
        c.clock = c.delayElapsed = c.position = 0.0f;
        c.completedLoops = 0;
        c.complete = false;
        if (c.kind == TweenKind::Sequence) ResetPass(it.child);
    }
}

float TweenManager::SequenceLength(const TweenRecord& seq) const {
    // Starting from the stored duration keeps trailing intervals, which have no item of their own:
    // a 1 second tween followed by a 0.5 second interval stays 1.5 long.
    float end = seq.duration;
    for (const SequenceItem& it : seq.sequence->items)
        end = std::max(end, it.child == NoTween ? it.start : it.start + At(it.child).Span());
    return end;
}

// ---- ending ----------------------------------------------------------------------------

void TweenManager::Finish(uint32_t index) { End(index, true); }

void TweenManager::MarkEnded(uint32_t index) {
    TweenRecord& r = At(index);
    r.alive = false;
    // Raised here rather than on reuse, so handles fail before any OnKill callback runs.
    ++r.generation;
    if (r.sequence)
        for (SequenceItem& it : r.sequence->items)
            if (it.child != NoTween) MarkEnded(it.child);
}

void TweenManager::FireKill(uint32_t index) {
    TweenRecord& r = At(index);
    // Called in place, without the move used in Fire: the handles no longer resolve, so the
    // callback cannot replace itself while it runs.
    if (r.onKill && !TargetGone(r)) r.onKill();
    if (r.sequence)
        for (SequenceItem& it : r.sequence->items)
            if (it.child != NoTween) FireKill(it.child);
}

// Ends a top-level tween: handles turn inactive at once; OnKill runs when `notify`; the record
// is recycled once no pass or completion is running.
void TweenManager::End(uint32_t index, bool notify) {
    // Covers a tween that was already ended by one of its own callbacks. Callers must pass a root,
    // since just this index is queued for release.
    if (!At(index).alive) return;
    MarkEnded(index);
    _ended.push_back(index);
    _activeDirty = true;
    if (notify) {
        // Keeps an End or Complete made inside OnKill from recycling the records that FireKill is
        // still walking.
        ++_updating;
        FireKill(index);
        --_updating;
    }
    EndPass();
}

void TweenManager::Complete(uint32_t index) {
    ++_updating;
    TweenRecord& r = At(index);
    r.paused = false;
    if (r.loops < 0) r.loops = r.completedLoops + 1;  // an endless tween ends its current loop
    if (Advance(index, Forever) == Step::Completed) Finish(index);
    --_updating;
    EndPass();
}

void TweenManager::Kill(const TweenId& id, bool complete) {
    TweenRecord* r = Find(id);
    if (!r) return;
    if (r->parent != NoTween) {
        Log::Warning("Tween: a tween inside a sequence ends with its sequence; kill the sequence instead.");
        return;
    }
    if (complete) Complete(id.index);
    else End(id.index, true);
}

// Kills the running top-level tweens that `match`; callbacks may start new tweens: those stay.
template <class Match>
int TweenManager::KillMatching(Match&& match, bool complete) {
    // Held for the whole loop, so an ended index cannot be handed to a new tween and then be
    // killed by mistake through the copied list.
    ++_updating;
    const std::vector<uint32_t> running = _active;
    int killed = 0;
    for (uint32_t index : running) {
        TweenRecord& r = At(index);
        // An earlier callback in this loop may already have ended this one.
        if (!r.alive || r.parent != NoTween || !match(r)) continue;
        ++killed;
        if (complete) Complete(index);
        else End(index, true);
    }
    --_updating;
    EndPass();
    return killed;
}

int TweenManager::KillAll(bool complete) {
    return KillMatching([](const TweenRecord&) { return true; }, complete);
}

int TweenManager::KillTarget(const Object* target, bool complete) {
    if (!target) return 0;
    return KillMatching([target](const TweenRecord& r) { return r.hasTarget && r.targetIdentity == target; }, complete);
}

int TweenManager::KillOnObject(const GameObject* object, bool complete) {
    if (!object) return 0;
    return KillMatching(
        [object](const TweenRecord& r) {
            // Must come first: the dynamic_cast below reads the target object, which is only
            // possible while it lives.
            if (!r.hasTarget || !r.target.Alive()) return false;
            if (r.targetIdentity == object) return true;
            auto* c = dynamic_cast<const Component*>(r.targetIdentity);
            return c && c->gameObject() == object;
        },
        complete);
}

int TweenManager::CountTarget(const Object* target) const {
    int n = 0;
    for (uint32_t index : _active) {
        const TweenRecord& r = At(index);
        n += r.alive && r.parent == NoTween && r.hasTarget && r.targetIdentity == target && r.target.Alive();
    }
    return n;
}

int TweenManager::ActiveCount() const {
    int n = 0;
    // Counts a sequence as one and skips entries that are waiting for Compact.
    for (uint32_t index : _active) n += At(index).alive && At(index).parent == NoTween;
    return n;
}

float TweenManager::Elapsed(const TweenRecord& r) const {
    // When complete, completedLoops already includes the last loop, so adding the position would
    // count it twice: 2 loops of 1 second give 2.
    return static_cast<float>(r.completedLoops) * LoopDuration(r) + (r.complete ? 0.0f : r.position);
}

float TweenManager::LoopDuration(const TweenRecord& r) const {
    // Before the start, children can still change the length, so it is worked out afresh;
    // afterwards Begin has stored it.
    return r.kind == TweenKind::Sequence && !r.started ? SequenceLength(r) : r.duration;
}

// ---- timelines -------------------------------------------------------------------------

TweenRecord* TweenManager::EditableSequence(const TweenId& id, const char* what) {
    TweenRecord* s = Find(id);
    if (!s || s->kind != TweenKind::Sequence) {
        Log::Warning(std::string("Tween: ") + what + " on a sequence that is no longer running; ignored.");
        return nullptr;
    }
    // Items must not be inserted once playback has begun, because PlayTimeline holds references
    // into the list while callbacks run.
    if (s->started || s->clock > 0.0f) {
        Log::Warning(std::string("Tween: ") + what + " on a sequence that has begun playing; ignored.");
        return nullptr;
    }
    return s;
}

namespace {
// Items with equal start times keep the order in which they were added, since upper_bound inserts
// after them.
void InsertSorted(std::vector<SequenceItem>& items, SequenceItem item) {
    auto at =
        std::upper_bound(items.begin(), items.end(), item.start, [](float t, const SequenceItem& it) { return t < it.start; });
    items.insert(at, std::move(item));
}
}  // namespace

void TweenManager::AddToSequence(const TweenId& sequence, const TweenId& child, Placement where, float seconds) {
    TweenRecord* s = EditableSequence(sequence, "adding a tween");
    if (!s) return;
    TweenRecord* c = Find(child);
    if (!c || child == sequence || c->parent != NoTween || c->started || c->clock > 0.0f) {
        Log::Warning("Tween: only a fresh tween (not yet played, in no sequence) can be added to a sequence; ignored.");
        return;
    }
    // Climbs from the sequence through its parents. Finding the child there would close a loop,
    // and walks such as RootOf and SequenceLength would never end.
    for (uint32_t up = sequence.index; up != NoTween; up = At(up).parent) {
        if (up == child.index) {
            Log::Warning("Tween: a sequence cannot contain itself; ignored.");
            return;
        }
    }
    if (c->loops < 0) {
        Log::Warning("Tween: a tween that loops forever cannot sit on a sequence's timeline; it plays once there.");
        c->loops = 1;
    }
    // After a 1 second tween in an empty sequence, End gives 1 and WithLast gives 0, the start of
    // that tween.
    float start = where == Placement::End ? SequenceLength(*s) : where == Placement::WithLast ? s->sequence->lastStart : seconds;
    if (!(start >= 0.0f)) {
        Log::Warning("Tween: a sequence time of " + std::to_string(start) + " s is before the start; 0 is used.");
        start = 0.0f;
    }
    // From now on the frame pass skips the child, and only its sequence advances it.
    c->parent = sequence.index;
    _activeDirty = true;
    s->sequence->lastStart = start;
    InsertSorted(s->sequence->items, SequenceItem{start, child.index, {}, false});
    s->duration = SequenceLength(*s);  // kept current: an enclosing sequence reads it as this one's span
}

void TweenManager::AddCallback(const TweenId& sequence, Placement where, float seconds, std::function<void()> fn) {
    TweenRecord* s = EditableSequence(sequence, "adding a callback");
    if (!s) return;
    // Any placement other than At puts the callback at the current end. lastStart is left alone,
    // so WithLast keeps referring to the last added tween.
    float start = where == Placement::At ? std::max(0.0f, seconds) : SequenceLength(*s);
    InsertSorted(s->sequence->items, SequenceItem{start, NoTween, std::move(fn), false});
    s->duration = SequenceLength(*s);
}

void TweenManager::AddInterval(const TweenId& sequence, float seconds, bool atStart) {
    TweenRecord* s = EditableSequence(sequence, "adding an interval");
    if (!s) return;
    if (!(seconds >= 0.0f) || std::isinf(seconds)) {
        Log::Warning("Tween: an interval of " + std::to_string(seconds) + " s is not a length of time; ignored.");
        return;
    }
    // Measured before the items move; afterwards the shift would be counted twice. Putting 0.5 in
    // front of a 2 second timeline gives 2.5, and an item at 1 moves to 1.5.
    s->duration = SequenceLength(*s) + seconds;
    if (!atStart) return;
    for (SequenceItem& it : s->sequence->items) it.start += seconds;
    s->sequence->lastStart += seconds;
}

}  // namespace Engine
