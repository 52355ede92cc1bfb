#pragma once
// A timeline of tweens, intervals and callbacks that plays as one tween:
//
//     Sequence s = Tweens::NewSequence();
//     s.AppendInterval(0.5f).Append(fadeBack);      // hold half a second, then fade
//     s.Join(scale).Join(move);                     // these start together with fadeBack
//
// Build it in the frame it was created, before it first plays; later additions are refused
// with a warning. A tween given to a sequence must be fresh (not yet played, not in another
// sequence); from then on the sequence owns it: its own delay and loops shape its span on the
// timeline, its callbacks still run, it follows the sequence's clock (its own SetUpdate and
// Pause do not apply), and it is killed with the sequence. A tween that loops
// forever cannot be placed on a timeline and plays once there. Loops of a sequence restart or
// yoyo (a backward pass sets values without calling the inner tweens' callbacks).
#include <functional>

#include "engine/tween/Tween.h"

namespace Engine {

class Sequence : public BasicTween<Sequence> {
public:
    using BasicTween<Sequence>::BasicTween;

    // Adds `tween` at the end of the timeline.
    Sequence& Append(const TweenHandle& tween);
    // Adds `tween` at the start time of the item added last (the start when none).
    Sequence& Join(const TweenHandle& tween);
    // Adds `tween` at `seconds` from the start of the timeline.
    Sequence& Insert(float seconds, const TweenHandle& tween);
    // Lengthens the end of the timeline by `seconds`.
    Sequence& AppendInterval(float seconds);
    // Shifts everything by `seconds`, leaving an empty span at the start.
    Sequence& PrependInterval(float seconds);
    // `fn` runs when the timeline reaches its current end / `seconds`.
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float seconds, std::function<void()> fn);

    operator Tween() const { return Tween(_id); }
};

}  // namespace Engine
