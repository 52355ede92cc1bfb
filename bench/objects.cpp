// Engine dispatch and object churn.
//   build/release/bench/bench_objects   (or any build folder)
// BM_Dispatch: one frame (one physics step + Update) with N active behaviours whose
// FixedUpdate and Update do trivial work; items_per_second counts behaviours per second.
// BM_InstantiateDestroy: copy of a 20-object template tree with a component on each object,
// woken, then destroyed immediately.
// BM_DestroyMany/N: N objects, each with a body and a box collider resting in the world (and N
// plain objects beside them), all destroyed in one frame (Destroy, then the frame's end);
// ns_per_object should stay flat as N grows (linear teardown).
#include <benchmark/benchmark.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"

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
    state.counters["ns_per_behaviour"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n), benchmark::Counter::kIsRate | benchmark::Counter::kInvert,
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

void BM_DestroyMany(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Runtime rt;
        std::vector<GameObject*> all;
        for (int i = 0; i < n; ++i) {
            GameObject* g = GameObject::Create("body");
            g->transform()->SetPosition({static_cast<float>(i % 100) * 2.0f, 0.5f + static_cast<float>(i / 10000) * 2.0f,
                                         static_cast<float>(i / 100 % 100) * 2.0f});
            g->AddComponent<BoxCollider>();
            g->AddComponent<Rigidbody>();
            all.push_back(g);
            all.push_back(GameObject::Create("plain"));
        }
        rt.Step(0.02f);
        state.ResumeTiming();
        for (GameObject* g : all) Object::Destroy(g);
        rt.Step(0.02f);
    }
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations() * n * 2),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}
BENCHMARK(BM_DestroyMany)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
