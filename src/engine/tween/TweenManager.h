#pragma once
// The tween engine of one Runtime: a System that advances every running tween once per frame,
// in OnLateFrame (after Update and the routines, before LateUpdate), by the frame's scaled
// delta time, or by the unscaled delta for tweens set to ignore the time scale.
//
// Records are pooled (allocated in blocks, reused after a tween ends) and nothing is allocated
// while tweens just run. A record that ends is recycled only after the frame's tween pass, so a
// callback may kill its own tween, or all tweens, safely.
//
// Game code uses the functions of Tweens.h and the handles; this class is what they stand on.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Random.h"
#include "engine/core/System.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"

namespace Engine {

class GameObject;
namespace detail {
struct TweenRecord;  // internal/TweenRecord.h: only the tween engine's own sources see a record
}

class TweenManager : public System {
public:
    TweenManager();
    ~TweenManager() override;

    // The engine of the running Runtime, created on first use; null (with an error naming
    // `caller`) when no Runtime runs.
    static TweenManager* Instance(const char* caller);
    // The engine that made `id`, when it still exists.
    static TweenManager* Owner(const detail::TweenId& id);

    void OnLateFrame() override;
    // One pass with the given deltas in seconds (OnLateFrame passes the frame's).
    void Update(float scaledDelta, float unscaledDelta);

    // --- settings ---------------------------------------------------------------------
    // Back to the engine's defaults (out-quad), records kept.
    void ResetSettings();
    Ease DefaultEase() const { return _defaultEase; }
    void SetDefaultEase(Ease ease) { _defaultEase = ease; }
    // Makes room for `count` tweens so that creating them allocates no records.
    void Reserve(size_t count);

    // --- creation (tweens start playing with the next pass) ---------------------------
    // A new tween of `duration` seconds; give it a plugin through Record().
    detail::TweenId NewTween(float duration);
    detail::TweenId NewSequence();

    // --- control ----------------------------------------------------------------------
    // The live record of `id`; null once the tween ended or for a foreign id.
    detail::TweenRecord* Find(const detail::TweenId& id);
    detail::TweenRecord& Record(const detail::TweenId& id) { return *Find(id); }
    void Kill(const detail::TweenId& id, bool complete);
    // Kills every running tween; returns how many.
    int KillAll(bool complete);
    // Kills the running tweens whose target is `target`; returns how many.
    int KillTarget(const Object* target, bool complete);
    // Kills the running tweens whose target is `object` or a component on it; returns how many.
    int KillOnObject(const GameObject* object, bool complete);
    int CountTarget(const Object* target) const;
    // Running tweens and sequences (not counting the tweens inside sequences).
    int ActiveCount() const;
    // Timeline building (Sequence.h). `seconds` is used by Placement::At only.
    enum class Placement { End, WithLast, At };
    void AddToSequence(const detail::TweenId& sequence, const detail::TweenId& child, Placement where, float seconds);
    void AddCallback(const detail::TweenId& sequence, Placement where, float seconds, std::function<void()> fn);
    void AddInterval(const detail::TweenId& sequence, float seconds, bool atStart);

    float Elapsed(const detail::TweenRecord& rec) const;
    // Seconds of one loop (a sequence: its timeline).
    float LoopDuration(const detail::TweenRecord& rec) const;
    RandomStream& Random() { return _random; }
    uint32_t Serial() const { return _serial; }
    // Records ever made (pool size), for tests and benchmarks.
    size_t PoolSize() const { return _blocks.size() * BlockSize; }

private:
    enum class Step { Running, Completed, Gone };
    static constexpr uint32_t BlockSize = 256;

    detail::TweenRecord& At(uint32_t index) const;
    uint32_t Allocate();
    void Grow();
    Step Advance(uint32_t index, float dt);
    Step Play(uint32_t index, float dt);
    Step PlayTimeline(uint32_t index, float upTo);
    void Render(detail::TweenRecord& rec, float position, int loop);
    void RenderAt(uint32_t index, float clock);
    void RenderTimelineAt(uint32_t index, float time);
    void ResetPass(uint32_t index);
    bool Begin(uint32_t index);
    bool Fire(uint32_t index, std::function<void()>& fn);
    bool TargetGone(const detail::TweenRecord& rec) const;
    uint32_t RootOf(uint32_t index) const;
    void Finish(uint32_t index);
    void End(uint32_t index, bool notify);
    void Complete(uint32_t index);
    void Release(uint32_t index);
    void ReleaseEnded();
    void Compact();
    float SequenceLength(const detail::TweenRecord& seq) const;
    detail::TweenRecord* EditableSequence(const detail::TweenId& id, const char* what);
    void MarkEnded(uint32_t index);
    void FireKill(uint32_t index);
    void EndPass();
    template <class Match>
    int KillMatching(Match&& match, bool complete);

    uint32_t _serial;
    std::vector<std::unique_ptr<detail::TweenRecord[]>> _blocks;
    std::vector<uint32_t> _free;    // reusable record indices
    std::vector<uint32_t> _active;  // running top-level tweens, in creation order
    std::vector<uint32_t> _ended;   // killed or completed, recycled after the pass
    bool _activeDirty = false;
    int _updating = 0;  // nesting of passes and completions
    Ease _defaultEase = Ease::OutQuad;
    RandomStream _random;
};

}  // namespace Engine
