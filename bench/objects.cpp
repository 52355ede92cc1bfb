// Engine dispatch and object churn.
//   build/release/bench/bench_objects   (or any build folder)
// BM_Dispatch: one frame (one physics step + Update) with N active behaviours whose
// FixedUpdate and Update do trivial work; items_per_second counts behaviours per second.
// BM_InstantiateDestroy: copy of a 20-object template tree with a component on each object,
// woken, then destroyed immediately.
// Teardown, all in one frame (Destroy on each, then the frame's end), N = 1k..64k; the
// ns_per_object counter should stay flat as N grows (linear teardown):
//   BM_DestroyRoots/order/N   N root objects, each with a behaviour running a routine;
//                             order 0 creation, 1 reverse, 2 random
//   BM_DestroyChildren/order/N  N children of one live parent, same orders
//   BM_DestroyParent/N        one object with N children (and grandchildren under every 8th)
//   BM_DestroyCompound/N      one body whose N children carry its box colliders
//   BM_DestroyMany/N          N bodies with box colliders in the air (and N plain objects);
//                             ns_per_object counts both
//   BM_DestroyBodies/order/N  N awake bodies sliding on a floor (N pairs), same orders
//   BM_UnloadScene/N          a scene of N bodies resting on a floor, unloaded
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Runtime.h"
#include "engine/core/Scene.h"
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

void PerObject(benchmark::State& state, int64_t objects) {
    state.counters["ns_per_object"] =
        benchmark::Counter(static_cast<double>(state.iterations() * objects),
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert, benchmark::Counter::OneK::kIs1000);
}

// A behaviour with a routine waiting, as most game objects have one.
class Waiting : public Behaviour {
public:
    void Start() override { StartCoroutine(Wait()); }
    Routine Wait() { co_await WaitForSeconds(1000.0f); }
};

// 0: creation order, 1: reverse, 2: a fixed shuffle.
void Order(std::vector<GameObject*>& list, int64_t order) {
    if (order == 1) std::reverse(list.begin(), list.end());
    if (order == 2) std::shuffle(list.begin(), list.end(), std::mt19937(7));
}

// The frame of the teardown runs with time standing still, so that its physics step (of the
// world before the teardown) is left out; the next frame, whose step takes in what the teardown
// left to the physics world, is counted.
void DestroyInOneFrame(Runtime& rt, const std::vector<GameObject*>& list) {
    for (GameObject* g : list) Object::Destroy(g);
    rt.TimeData().timeScale = 0.0f;
    rt.Step(0.02f);
    rt.TimeData().timeScale = 1.0f;
    rt.Step(0.02f);
}

void OrderArgs(benchmark::internal::Benchmark* b) {
    for (int order = 0; order < 3; ++order)
        for (int n : {1000, 4000, 16000, 64000}) b->Args({order, n});
}

void BM_DestroyRoots(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const int n = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        Runtime rt;
        std::vector<GameObject*> all;
        for (int i = 0; i < n; ++i) {
            all.push_back(GameObject::Create("root"));
            all.back()->AddComponent<Waiting>();
        }
        rt.Step(0.02f);
        Order(all, state.range(0));
        state.ResumeTiming();
        DestroyInOneFrame(rt, all);
    }
    PerObject(state, n);
}
BENCHMARK(BM_DestroyRoots)->Apply(OrderArgs)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_DestroyChildren(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const int n = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        Runtime rt;
        GameObject* parent = GameObject::Create("parent");
        std::vector<GameObject*> all;
        for (int i = 0; i < n; ++i) {
            all.push_back(GameObject::Create("child"));
            all.back()->transform()->SetParent(parent->transform(), false);
            all.back()->AddComponent<Trivial>();
        }
        rt.Step(0.02f);
        Order(all, state.range(0));
        state.ResumeTiming();
        DestroyInOneFrame(rt, all);
    }
    PerObject(state, n);
}
BENCHMARK(BM_DestroyChildren)->Apply(OrderArgs)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_DestroyParent(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Runtime rt;
        GameObject* parent = GameObject::Create("parent");
        for (int i = 0; i < n; ++i) {
            GameObject* c = GameObject::Create("child");
            c->transform()->SetParent(parent->transform(), false);
            c->AddComponent<Waiting>();
            if (i % 8 == 0) GameObject::Create("grandchild")->transform()->SetParent(c->transform(), false);
        }
        rt.Step(0.02f);
        state.ResumeTiming();
        DestroyInOneFrame(rt, {parent});
    }
    PerObject(state, n);
}
BENCHMARK(BM_DestroyParent)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_DestroyCompound(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Runtime rt;
        GameObject* body = GameObject::Create("body");
        body->AddComponent<Rigidbody>()->SetUseGravity(false);
        for (int i = 0; i < n; ++i) {
            GameObject* c = GameObject::Create("part");
            c->transform()->SetParent(body->transform(), false);
            c->transform()->SetLocalPosition({static_cast<float>(i % 100) * 1.5f, static_cast<float>(i / 100) * 1.5f, 0.0f});
            c->AddComponent<BoxCollider>();
        }
        rt.Step(0.02f);
        state.ResumeTiming();
        DestroyInOneFrame(rt, {body});
    }
    PerObject(state, n);
}
BENCHMARK(BM_DestroyCompound)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond)->Iterations(2);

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
        DestroyInOneFrame(rt, all);
    }
    PerObject(state, 2 * static_cast<int64_t>(n));
}
BENCHMARK(BM_DestroyMany)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond)->Iterations(2);

// A floor big enough for n unit boxes two units apart.
GameObject* MakeFloor(int n, Scene* scene = nullptr) {
    const float side = 2.0f * std::ceil(std::sqrt(static_cast<float>(n)));
    GameObject* floor = GameObject::Create("floor", scene);
    floor->transform()->SetPosition({side / 2.0f, -0.5f, side / 2.0f});
    floor->AddComponent<BoxCollider>()->SetSize({side + 2.0f, 1.0f, side + 2.0f});
    return floor;
}

GameObject* MakeBox(int i, int n, Scene* scene = nullptr) {
    const int row = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    GameObject* g = GameObject::Create("box", scene);
    g->transform()->SetPosition({static_cast<float>(i % row) * 2.0f + 1.0f, 0.5f, static_cast<float>(i / row) * 2.0f + 1.0f});
    g->AddComponent<BoxCollider>();
    g->AddComponent<Rigidbody>();
    return g;
}

void BM_DestroyBodies(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const int n = static_cast<int>(state.range(1));
    for (auto _ : state) {
        state.PauseTiming();
        Runtime rt;
        MakeFloor(n);
        std::vector<GameObject*> all;
        for (int i = 0; i < n; ++i) {
            all.push_back(MakeBox(i, n));
            all.back()->GetComponent<Rigidbody>()->SetVelocity({0.5f, 0.0f, 0.0f});
        }
        rt.Step(0.02f);
        rt.Step(0.02f);
        Order(all, state.range(0));
        state.ResumeTiming();
        DestroyInOneFrame(rt, all);
    }
    PerObject(state, n);
}
BENCHMARK(BM_DestroyBodies)
    ->Args({0, 1000})
    ->Args({0, 4000})
    ->Args({0, 16000})
    ->Args({0, 64000})
    ->Args({1, 16000})
    ->Args({2, 16000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(2);

void BM_UnloadScene(benchmark::State& state) {
    Log::SetConsoleEnabled(false);
    const int n = static_cast<int>(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        Runtime rt;
        rt.Scenes().RegisterBuildScene(1, "Heavy", [n](Scene& scene) {
            MakeFloor(n, &scene);
            for (int i = 0; i < n; ++i) MakeBox(i, n, &scene);
        });
        Scene* scene = rt.Scenes().LoadScene(1, LoadSceneMode::Additive);
        rt.StepFrames(3, 0.02f);
        auto op = rt.Scenes().UnloadSceneAsync(scene);
        state.ResumeTiming();
        rt.StepUntil([&] { return op->IsDone(); }, 100, 0.02f);
        rt.Step(0.02f);
    }
    PerObject(state, n);
}
BENCHMARK(BM_UnloadScene)->Arg(1000)->Arg(4000)->Arg(16000)->Arg(64000)->Unit(benchmark::kMillisecond)->Iterations(2);

}  // namespace

BENCHMARK_MAIN();
