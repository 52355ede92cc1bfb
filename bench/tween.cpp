// Tween engine cost per running tween and allocations in the steady state.
//   build/tween/bench/bench_tween   (or any build folder)
// BM_TweenPass: one pass of the tween engine (TweenManager::Update) over N endlessly yoyoing
//   tweens: float tweens through a getter and a setter, with the eases cycling through the
//   common curves. ns_per_tween is the cost of one tween in one frame.
// BM_TransformTweenPass: the same with N DOLocalMove tweens on N scene objects (the setter
//   is Transform::SetLocalPosition, which marks the transform's world placement dirty).
// BM_FrameWithTweens: one whole engine frame (Runtime::Step) with N float tweens.
// allocs_per_frame counts calls of operator new during the timed loop, divided by frames;
// BM_FrameWithTweens also gives the same frame's count without tweens (runtime_allocs), so
// the tween engine's share is the difference.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/Tweens.h"

namespace {
std::atomic<long long> g_news{0};
}

// Counting replacements of the global allocation functions (GCC cannot see that malloc and
// free pair up through them, hence the pragma).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
void* operator new(std::size_t size) {
    g_news.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size) { return operator new(size); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }
#pragma GCC diagnostic pop

using namespace Engine;

namespace {

constexpr float Dt = 1.0f / 60.0f;
const Ease kEases[] = {Ease::Linear, Ease::OutQuad, Ease::InOutSine, Ease::OutCubic, Ease::OutExpo, Ease::OutBack};

void Report(benchmark::State& state, long long news, int n) {
    const double frames = static_cast<double>(state.iterations());
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_tween"] = benchmark::Counter(frames * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
                                                        benchmark::Counter::OneK::kIs1000);
    state.counters["allocs_per_frame"] = static_cast<double>(news) / frames;
}

void MakeFloatTweens(std::vector<float>& values) {
    for (size_t i = 0; i < values.size(); ++i) {
        float* v = &values[i];
        Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.5f + 0.1f * static_cast<float>(i % 10))
            .SetEase(kEases[i % std::size(kEases)])
            .SetLoops(-1, LoopType::Yoyo);
    }
}

void BM_TweenPass(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Runtime rt;
    const int n = static_cast<int>(state.range(0));
    Tweens::Init(n);
    std::vector<float> values(static_cast<size_t>(n), 0.0f);
    MakeFloatTweens(values);
    TweenManager& m = rt.GetSystem<TweenManager>();
    m.Update(Dt, Dt);  // every tween begins (reads its start value)
    const long long before = g_news.load();
    for (auto _ : state) m.Update(Dt, Dt);
    Report(state, g_news.load() - before, n);
    benchmark::DoNotOptimize(values.data());
}
BENCHMARK(BM_TweenPass)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_TransformTweenPass(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Runtime rt;
    const int n = static_cast<int>(state.range(0));
    Tweens::Init(n);
    for (int i = 0; i < n; ++i) {
        Transform* t = GameObject::Create("t")->transform();
        DOLocalMove(t, {1, 2, 3}, 0.5f + 0.1f * static_cast<float>(i % 10)).SetLoops(-1, LoopType::Yoyo);
    }
    TweenManager& m = rt.GetSystem<TweenManager>();
    m.Update(Dt, Dt);
    const long long before = g_news.load();
    for (auto _ : state) m.Update(Dt, Dt);
    Report(state, g_news.load() - before, n);
}
BENCHMARK(BM_TransformTweenPass)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_FrameWithTweens(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const int n = static_cast<int>(state.range(0));
    double runtimeNews = 0;
    {
        // The same frame without tweens: the runtime's own allocations.
        Runtime bare;
        bare.GetSystem<TweenManager>();
        bare.Step(Dt);
        const long long before = g_news.load();
        for (int i = 0; i < 600; ++i) bare.Step(Dt);
        runtimeNews = static_cast<double>(g_news.load() - before) / 600.0;
    }
    Runtime rt;
    Tweens::Init(n);
    std::vector<float> values(static_cast<size_t>(n), 0.0f);
    MakeFloatTweens(values);
    rt.Step(Dt);
    const long long before = g_news.load();
    for (auto _ : state) rt.Step(Dt);
    Report(state, g_news.load() - before, n);
    state.counters["runtime_allocs"] = runtimeNews;
}
BENCHMARK(BM_FrameWithTweens)->Arg(10000)->Unit(benchmark::kMicrosecond);

// Creating and finishing tweens: records come back to the pool, so churn allocates only what
// the callables themselves need (none for small captures).
void BM_TweenChurn(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Runtime rt;
    Tweens::Init(1000);
    TweenManager& m = rt.GetSystem<TweenManager>();
    float value = 0;
    float* v = &value;
    const long long before = g_news.load();
    for (auto _ : state) {
        for (int i = 0; i < 100; ++i) Tweens::To([v] { return *v; }, [v](float x) { *v = x; }, 1.0f, 0.01f);
        m.Update(Dt, Dt);  // all complete, their records are recycled
    }
    state.counters["allocs_per_tween"] = static_cast<double>(g_news.load() - before) / (state.iterations() * 100.0);
    state.SetItemsProcessed(state.iterations() * 100);
}
BENCHMARK(BM_TweenChurn)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
