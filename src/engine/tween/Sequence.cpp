/*
 * Forwards each building step to the TweenManager that owns this sequence's id; the timeline is
 * not kept here. The owner is looked up on every call, and when there is none the step is skipped.
 * Each method returns the same sequence either way, so a chain carries on. Call order matters,
 * because appending and joining depend on what was added before.
 */
#include "engine/tween/Sequence.h"

#include "engine/tween/TweenManager.h"

namespace Engine {

using Placement = TweenManager::Placement;

Sequence& Sequence::Append(const TweenHandle& tween) {
    if (TweenManager* m = TweenManager::Owner(_id)) m->AddToSequence(_id, tween.Id(), Placement::End, 0.0f);
    return *this;
}

Sequence& Sequence::Join(const TweenHandle& tween) {
    if (TweenManager* m = TweenManager::Owner(_id)) m->AddToSequence(_id, tween.Id(), Placement::WithLast, 0.0f);
    return *this;
}

Sequence& Sequence::Insert(float seconds, const TweenHandle& tween) {
    if (TweenManager* m = TweenManager::Owner(_id)) m->AddToSequence(_id, tween.Id(), Placement::At, seconds);
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (TweenManager* m = TweenManager::Owner(_id)) m->AddInterval(_id, seconds, false);
    return *this;
}

Sequence& Sequence::PrependInterval(float seconds) {
    if (TweenManager* m = TweenManager::Owner(_id)) m->AddInterval(_id, seconds, true);
    return *this;
}

// Without an owner, `fn` is destroyed unrun when the call returns.
Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (TweenManager* m = TweenManager::Owner(_id)) m->AddCallback(_id, Placement::End, 0.0f, std::move(fn));
    return *this;
}

Sequence& Sequence::InsertCallback(float seconds, std::function<void()> fn) {
    if (TweenManager* m = TweenManager::Owner(_id)) m->AddCallback(_id, Placement::At, seconds, std::move(fn));
    return *this;
}

}  // namespace Engine
