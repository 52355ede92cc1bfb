// Engine dispatch and object churn.
//   build/release/bench/bench_objects   (or any build folder)
// BM_Dispatch: one frame (one physics step + Update) with N active behaviours whose
// FixedUpdate and Update do trivial work; items_per_second counts behaviours per second.
// BM_InstantiateDestroy: copy of a 20-object template tree with a component on each object,
// woken, then destroyed immediately.
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace Engine;

namespace {

class Trivial : public Behaviour {
public:
    int counter = 0;
    void FixedUpdate() override { ++counter; }
    void Update() override { ++counter; }
};

void BM_Dispatch(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Runtime rt;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) GameObject::Create("b")->AddComponent<Trivial>();
    rt.Step(0.02f);  // Start everything
    for (auto _ : state) rt.Step(0.02f);
    state.SetItemsProcessed(state.iterations() * n);
    state.counters["ns_per_behaviour"] = benchmark::Counter(
        static_cast<double>(state.iterations() * n), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
        benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_Dispatch)->Arg(10000)->Unit(benchmark::kMicrosecond);

GameObject* MakeTemplate(Runtime& rt) {
    GameObject* root = GameObject::Create("Item", rt.Scenes().TemplateScene());
    root->AddComponent<Trivial>();
    Transform* parent = root->transform();
    for (int i = 1; i < 20; ++i) {
        GameObject* g = GameObject::Create("part", rt.Scenes().TemplateScene());
        g->transform()->SetParent(i % 4 == 0 ? root->transform() : parent, false);
        g->AddComponent<Trivial>();
        parent = g->transform();
    }
    return root;
}

void BM_InstantiateDestroy(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    Runtime rt;
    GameObject* tmpl = MakeTemplate(rt);
    for (auto _ : state) {
        GameObject* copy = Instantiate(tmpl);
        Object::DestroyImmediate(copy);
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_InstantiateDestroy)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
