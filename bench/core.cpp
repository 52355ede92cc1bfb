// Application core.
//   build/core/bench/bench_core
// BM_Publish50: one publish on a bus value with 50 listeners (plain owners); items are
//   listener calls.
// BM_PoolTakeReturn: take and return of a pooled element (activate + deactivate of a small
//   template copy) through the object pool manager's typed handle.
// BM_ReloadGameScene: ReloadScene(1) of the authored game scene (no level spawner: an empty
//   level), timed over the frames that do the work (the unload and load frames and the frame
//   that follows), the 0.6 s cosmetic bar phase excluded; frame_ms_max is the longest frame.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "core/events/EventBuses.h"
#include "core/pools/ObjectPoolManager.h"
#include "core/scenes/GameBoot.h"
#include "core/scenes/SceneController.h"
#include "core/services/ServiceLocator.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

using namespace CoreTemplate::Scripts;

namespace {

Engine::RuntimeSettings BenchSettings() {
    Engine::RuntimeSettings s;
    s.headless = true;
    s.dataPath = (std::filesystem::temp_directory_path() / "slurp-bench-core").string();
#ifdef SLURP_ASSETS_DIR
    s.assetsPath = SLURP_ASSETS_DIR;
#endif
    return s;
}

struct Listener50 {
    int calls = 0;
    void On() { ++calls; }
};

void BM_Publish50(benchmark::State& state) {
    using namespace Events;
    std::vector<Listener50> owners(50);
    for (auto& o : owners) LevelEventBus::Subscribe(LevelEventType::LevelStarted, {&o, &Listener50::On});
    for (auto _ : state) LevelEventBus::Publish(LevelEventType::LevelStarted);
    benchmark::DoNotOptimize(owners[49].calls);
    state.SetItemsProcessed(state.iterations() * 50);
    LevelEventBus::Clear();
}
BENCHMARK(BM_Publish50)->Unit(benchmark::kNanosecond);

class BenchElement : public Engine::Behaviour {};
SLURP_COMPONENT(BenchElement, "Bench.Element");

void BM_PoolTakeReturn(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Runtime rt(BenchSettings());
    auto tpl = Engine::Template::FromJson(
        R"({"name": "Blob", "components": [{"type": "Bench.Element"}], "children": [{"name": "Shade"}]})", "Bench/Blob",
        "Bench/Blob.json");
    auto* go = Engine::GameObject::Create("Pools");
    go->SetActive(false);
    auto* m = go->AddComponent<Core::ObjectPoolManager>();
    Core::SerializableObjectPool c;
    c.title = "SlimePart";
    c.typeFullName = "Bench.Element";
    c.objectTemplate = tpl;
    m->poolConfigurations.push_back(c);
    go->SetActive(true);
    auto pool = m->GetPool<BenchElement>("SlimePart");
    pool.Release(pool.Get());  // warm: one idle element
    for (auto _ : state) {
        BenchElement* e = pool.Get();
        pool.Release(e);
    }
}
BENCHMARK(BM_PoolTakeReturn)->Unit(benchmark::kNanosecond);

void BM_ReloadGameScene(benchmark::State& state) {
    Engine::Log::SetConsoleEnabled(false);
    Engine::Runtime rt(BenchSettings());
    Core::GameBoot::Boot(rt);
    auto controller = [] { return Engine::FindObjectOfType<Core::SceneController>(true); };
    rt.StepUntil([&] { return controller() && !controller()->IsLoading(); }, 600);
    double longest = 0;
    for (auto _ : state) {
        controller()->ReloadScene(1);
        double work = 0;
        int tail = 0;
        while (controller()->IsLoading() || tail < 1) {
            if (!controller()->IsLoading()) ++tail;
            bool before = controller()->SliderTargetValue() >= 0.6f || !controller()->IsLoading();
            auto t0 = std::chrono::steady_clock::now();
            rt.Step(1.0f / 60.0f);
            double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
            // The frame in which the unload starts (tween kill) counts as work too.
            bool inWork = before || controller()->SliderTargetValue() >= 0.6f;
            if (inWork) {
                work += ms;
                longest = std::max(longest, ms);
            }
        }
        state.SetIterationTime(work / 1000.0);
    }
    state.counters["frame_ms_max"] = longest;
}
BENCHMARK(BM_ReloadGameScene)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

}  // namespace

BENCHMARK_MAIN();
