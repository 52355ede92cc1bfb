/*
 * Resolves a handle's id to its live record on each call and then reads or changes that record.
 * The lookup goes through TweenManager::Owner, which rejects ids of another engine, and Find,
 * which rejects ended or reused slots; a failed lookup makes a setter do nothing and a query
 * return false or zero. Setters write plain fields that the manager picks up as it plays, so the
 * guards here decide which changes are still allowed.
 */
#include "engine/tween/Tween.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/internal/TweenRecord.h"

namespace Engine {

namespace {
detail::TweenRecord* Live(const detail::TweenId& id) {
    TweenManager* m = TweenManager::Owner(id);
    return m ? m->Find(id) : nullptr;
}

// Only the root of a sequence is stepped by the frame pass and children are advanced by their
// parent, so a pause flag on a child would have no effect.
bool Nested(const detail::TweenRecord& r, const char* what) {
    if (r.parent == detail::NoTween) return false;
    Log::Warning(std::string("Tween: ") + what + " on a tween inside a sequence; its sequence decides. Ignored.");
    return true;
}

// Time spent in the delay counts as well: clock grows from the first frame with a non-zero step,
// while started is set only once the delay is over.
bool Begun(const detail::TweenRecord& r, const char* what) {
    if (!r.started && r.clock <= 0.0f) return false;
    Log::Warning(std::string("Tween: ") + what + " once the tween has begun playing; ignored.");
    return true;
}

// Names and values are matched by position, and the count in Info() must cover both; a new
// LoopType needs an entry in each.
const char* const kLoopNames[] = {"Restart", "Yoyo", "Incremental"};
const int kLoopValues[] = {0, 1, 2};
}  // namespace

const EnumInfo* EnumTraits<LoopType>::Info() {
    static const EnumInfo info{kLoopNames, kLoopValues, 3};
    return &info;
}

bool TweenHandle::IsActive() const { return Live(_id) != nullptr; }

bool TweenHandle::IsPlaying() const {
    detail::TweenRecord* r = Live(_id);
    return r && !r->paused;
}

void TweenHandle::Kill(bool complete) {
    if (TweenManager* m = TweenManager::Owner(_id)) m->Kill(_id, complete);
}

void TweenHandle::Complete() { Kill(true); }

float TweenHandle::Elapsed() const {
    TweenManager* m = TweenManager::Owner(_id);
    detail::TweenRecord* r = m ? m->Find(_id) : nullptr;
    return r ? m->Elapsed(*r) : 0.0f;
}

float TweenHandle::Duration(bool includeLoops) const {
    TweenManager* m = TweenManager::Owner(_id);
    detail::TweenRecord* r = m ? m->Find(_id) : nullptr;
    if (!r) return 0.0f;
    if (!includeLoops) return m->LoopDuration(*r);
    return r->loops < 0 ? -1.0f : m->LoopDuration(*r) * static_cast<float>(r->loops);
}

int TweenHandle::CompletedLoops() const {
    detail::TweenRecord* r = Live(_id);
    return r ? r->completedLoops : 0;
}

void TweenHandle::DoPause(bool paused) const {
    if (detail::TweenRecord* r = Live(_id); r && !Nested(*r, paused ? "Pause" : "Play")) r->paused = paused;
}

void TweenHandle::DoSetEase(Ease ease, const EaseShape& shape) const {
    detail::TweenRecord* r = Live(_id);
    if (!r) return;
    if (r->kind == detail::TweenKind::Sequence) {
        Log::Warning("Tween: a sequence plays its timeline linearly; SetEase ignored (ease its tweens instead).");
        return;
    }
    r->ease = ease;
    r->shape = shape;
}

void TweenHandle::DoSetDelay(float seconds) const {
    detail::TweenRecord* r = Live(_id);
    if (!r || Begun(*r, "SetDelay")) return;
    // The negated comparison also catches NaN. The upper limit keeps infinity out: Complete()
    // advances by an infinite step, and infinity minus an infinite delay would be NaN.
    if (!(seconds >= 0.0f) || seconds > 1e9f) {
        Log::Warning("Tween: delay " + std::to_string(seconds) + " s is not a length of time; 0 is used.");
        seconds = 0.0f;
    }
    r->delay = seconds;
}

void TweenHandle::DoSetLoops(int loops, LoopType type) const {
    detail::TweenRecord* r = Live(_id);
    if (!r) return;
    if (loops == 0) loops = 1;
    if (loops < 0) loops = -1;
    if (loops < 0 && r->parent != detail::NoTween) {
        Log::Warning("Tween: a tween inside a sequence cannot loop forever; it plays once there.");
        loops = 1;
    }
    // May change while the tween plays. A count at or below the loops already done makes the
    // current loop the last one.
    r->loops = loops;
    r->loopType = type;
}

void TweenHandle::DoSetRelative(bool relative) const {
    detail::TweenRecord* r = Live(_id);
    if (r && !Begun(*r, "SetRelative")) r->relative = relative;
}

void TweenHandle::DoSetUpdate(bool independentOfTimeScale) const {
    if (detail::TweenRecord* r = Live(_id)) r->independent = independentOfTimeScale;
}

void TweenHandle::DoSetTarget(Object* target) const {
    detail::TweenRecord* r = Live(_id);
    if (!r) return;
    // The flag tells a tween without a target from one whose target has died. The raw pointer
    // serves for matching, the life reference for knowing whether the object still exists.
    r->hasTarget = target != nullptr;
    r->targetIdentity = target;
    r->target = target ? target->LifeRef() : detail::LifeToken();
}

void TweenHandle::DoSetCallback(Callback which, std::function<void()> fn) const {
    detail::TweenRecord* r = Live(_id);
    if (!r) return;
    switch (which) {
        case Callback::Start: r->onStart = std::move(fn); break;
        case Callback::Update: r->onUpdate = std::move(fn); break;
        case Callback::StepComplete: r->onStepComplete = std::move(fn); break;
        case Callback::Complete: r->onComplete = std::move(fn); break;
        case Callback::Kill: r->onKill = std::move(fn); break;
    }
}

}  // namespace Engine
