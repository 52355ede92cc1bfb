#pragma once
// Handles to running tweens. A handle is a small weak value (copy it freely): once its tween
// has completed or been killed, every call on it does nothing and IsActive() is false, even
// if the slot was reused by a newer tween. Create tweens with the functions in Tweens.h (or
// the shortcuts in TransformTweens.h); setters return the handle so they chain:
//
//     Tween t = Tweens::To([this] { return offset; }, [this](Vector3 v) { offset = v; },
//                          Vector3(0, 30, -30), 1.25f)
//                   .SetEase(Ease::OutQuad)
//                   .SetTarget(this)              // killed with this component, never calls into it
//                   .OnComplete([this] { _follow = true; });
//
// Options apply to the tween as it plays; set them right after creation (a delay or a relative
// end value set once the tween has begun playing is refused with a warning).
#include <cstdint>
#include <functional>

#include "engine/tween/Ease.h"

namespace Engine {

class Object;

enum class LoopType {
    Restart,      // every loop plays from the start value again
    Yoyo,         // odd loops play backwards: 2 loops go to the end value and back
    Incremental,  // every loop continues from where the previous one ended
};

template <>
struct EnumTraits<LoopType> {
    static const EnumInfo* Info();
};

namespace detail {
// One tween record of one tween engine (the manager's serial tells engines of successive
// Runtimes apart, so a handle kept across a Runtime never reaches a newer engine's tween).
struct TweenId {
    uint32_t manager = 0;
    uint32_t index = 0;
    uint32_t generation = 0;
    bool operator==(const TweenId&) const = default;
};
}  // namespace detail

// The operations every handle has. Main thread only.
class TweenHandle {
public:
    TweenHandle() = default;
    explicit TweenHandle(detail::TweenId id) : _id(id) {}

    // True from creation until the tween completes or is killed (also while delayed or paused).
    bool IsActive() const;
    // Active and not paused.
    bool IsPlaying() const;
    // Stops the tween where it is. With `complete`, it first jumps to its end state and runs its
    // completion callbacks (an endlessly looping tween ends its current loop). OnKill runs in both
    // cases; OnComplete only with `complete`. A tween inside a sequence is killed with its sequence.
    void Kill(bool complete = false);
    // Same as Kill(true).
    void Complete();

    // Seconds played, delay excluded, loops included.
    float Elapsed() const;
    // Seconds of one loop, or of all loops (-1 when the tween loops forever); delay excluded.
    float Duration(bool includeLoops = true) const;
    int CompletedLoops() const;

    const detail::TweenId& Id() const { return _id; }
    bool operator==(const TweenHandle& other) const { return _id == other._id; }

protected:
    void DoPause(bool paused) const;
    void DoSetEase(Ease ease, const EaseShape& shape) const;
    void DoSetDelay(float seconds) const;
    void DoSetLoops(int loops, LoopType type) const;
    void DoSetRelative(bool relative) const;
    void DoSetUpdate(bool independentOfTimeScale) const;
    void DoSetTarget(Object* target) const;
    enum class Callback { Start, Update, StepComplete, Complete, Kill };
    void DoSetCallback(Callback which, std::function<void()> fn) const;

    detail::TweenId _id;
};

// The chainable setters, returning the handle's own type.
template <class Self>
class BasicTween : public TweenHandle {
public:
    using TweenHandle::TweenHandle;

    Self& Pause() {
        DoPause(true);
        return Me();
    }
    Self& Play() {
        DoPause(false);
        return Me();
    }
    // The curve of every loop (default: Tweens::DefaultEase(), out-quad unless changed).
    // Sequences play their own time linearly and refuse an ease with a warning.
    Self& SetEase(Ease ease) {
        DoSetEase(ease, EaseShape{});
        return Me();
    }
    // With the Back curves' overshoot or the Elastic curves' amplitude and period (EaseShape).
    Self& SetEase(Ease ease, float overshootOrAmplitude, float period = 0.0f) {
        EaseShape shape;
        shape.overshoot = shape.amplitude = overshootOrAmplitude;
        shape.period = period;
        DoSetEase(ease, shape);
        return Me();
    }
    // Seconds before the first loop starts; start values are read when it ends.
    Self& SetDelay(float seconds) {
        DoSetDelay(seconds);
        return Me();
    }
    // `loops` plays in all (1 once, -1 forever; 0 counts as 1, other negatives as forever).
    Self& SetLoops(int loops, LoopType type = LoopType::Restart) {
        DoSetLoops(loops, type);
        return Me();
    }
    // The end value is an offset from the start value (read when the tween begins playing).
    Self& SetRelative(bool relative = true) {
        DoSetRelative(relative);
        return Me();
    }
    // True: driven by unscaled time, so it runs on while the time scale is 0.
    Self& SetUpdate(bool independentOfTimeScale) {
        DoSetUpdate(independentOfTimeScale);
        return Me();
    }
    // The object the tween animates: when it is destroyed, the tween is dropped before it
    // writes again, without calling any of its callbacks. Tweens::Kill(target) finds it.
    Self& SetTarget(Object* target) {
        DoSetTarget(target);
        return Me();
    }

    // When the tween first begins playing (after its delay).
    Self& OnStart(std::function<void()> fn) {
        DoSetCallback(Callback::Start, std::move(fn));
        return Me();
    }
    // After every frame's new value is written (the last frame included).
    Self& OnUpdate(std::function<void()> fn) {
        DoSetCallback(Callback::Update, std::move(fn));
        return Me();
    }
    // At the end of every loop.
    Self& OnStepComplete(std::function<void()> fn) {
        DoSetCallback(Callback::StepComplete, std::move(fn));
        return Me();
    }
    // When the last loop ends (never for a tween that loops forever, unless completed).
    Self& OnComplete(std::function<void()> fn) {
        DoSetCallback(Callback::Complete, std::move(fn));
        return Me();
    }
    // When the tween goes away: killed, or after OnComplete.
    Self& OnKill(std::function<void()> fn) {
        DoSetCallback(Callback::Kill, std::move(fn));
        return Me();
    }

private:
    Self& Me() { return static_cast<Self&>(*this); }
};

// A single tween (value, jump, shake, delayed call) or any tween seen through its common handle.
class Tween : public BasicTween<Tween> {
public:
    using BasicTween<Tween>::BasicTween;
};

}  // namespace Engine
