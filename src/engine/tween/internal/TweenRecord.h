#pragma once
// The tween engine's pooled record of one tween or sequence. Internal to the tween engine.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/tween/Ease.h"
#include "engine/tween/Tween.h"
#include "engine/tween/internal/TweenPlugin.h"

namespace Engine::detail {

inline constexpr uint32_t NoTween = UINT32_MAX;

enum class TweenKind : uint8_t { Tweener, Sequence };

// One place on a sequence's timeline: a tween (child) or a callback.
struct SequenceItem {
    float start = 0;           // seconds from the start of the timeline
    uint32_t child = NoTween;  // record index, or NoTween for a callback
    std::function<void()> callback;
    bool done = false;  // reached in the current pass
};

struct SequenceData {
    std::vector<SequenceItem> items;  // ordered by start, then by insertion
    float lastStart = 0;              // where Join places the next item
};

struct TweenRecord {
    // --- hot: read every frame ----------------------------------------------------------
    uint32_t generation = 1;
    bool alive = false;
    bool paused = false;
    bool started = false;      // start values read
    bool complete = false;     // last loop ended (a sequence's child, within one pass)
    bool independent = false;  // unscaled time
    bool relative = false;
    bool hasTarget = false;
    TweenKind kind = TweenKind::Tweener;
    LoopType loopType = LoopType::Restart;
    Ease ease = Ease::OutQuad;
    int loops = 1;  // -1: forever
    int completedLoops = 0;
    float delay = 0, delayElapsed = 0;
    float duration = 0;         // one loop, seconds
    float position = 0;         // within the current loop, seconds
    float clock = 0;            // seconds advanced in all (a sequence's child, within one pass)
    uint32_t parent = NoTween;  // the owning sequence
    TweenPlugin* plugin = nullptr;
    EaseShape shape;
    LifeToken target;
    const Object* targetIdentity = nullptr;

    // --- cold ---------------------------------------------------------------------------
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete, onKill;
    std::unique_ptr<SequenceData> sequence;

    TweenRecord() = default;
    TweenRecord(const TweenRecord&) = delete;  // the plugin may live inside the record
    TweenRecord& operator=(const TweenRecord&) = delete;
    ~TweenRecord() { DestroyPlugin(); }

    static constexpr size_t InlinePluginBytes = 192;
    bool pluginInline = false;
    alignas(std::max_align_t) std::byte pluginStorage[InlinePluginBytes];

    template <class P, class... A>
    P* EmplacePlugin(A&&... args) {
        DestroyPlugin();
        P* p;
        if constexpr (sizeof(P) <= InlinePluginBytes && alignof(P) <= alignof(std::max_align_t)) {
            p = new (pluginStorage) P(std::forward<A>(args)...);
            pluginInline = true;
        } else {
            p = new P(std::forward<A>(args)...);
            pluginInline = false;
        }
        plugin = p;
        return p;
    }
    void DestroyPlugin() {
        if (!plugin) return;
        if (pluginInline) plugin->~TweenPlugin();
        else delete plugin;
        plugin = nullptr;
    }
    // A span on a timeline: delay plus every loop (a forever loop counts once).
    float Span() const { return delay + duration * static_cast<float>(loops < 0 ? 1 : loops); }
};

}  // namespace Engine::detail
