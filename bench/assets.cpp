// Costs of the stores and the template loader: a save (atomic replace with fsync), a load,
// building a template of 100 objects from JSON, copying it into a scene, and spline samples.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/assets/Template.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/spline/Spline.h"
#include "engine/storage/SaveStore.h"

namespace {

using namespace Engine;

// Times save-store writes and reads, template building and copying, and spline evaluation, with
// one benchmark function for each. Every function starts a Bench and prepares its input before the
// timed loop, so engine start-up, the first saves and the JSON text stay out of the figures. The
// two store benchmarks begin from the same filled save, and the Bench deletes its folder when the
// function returns.
struct Wallet {
    int money = 120, gems = 3, tickets = 1;
    void VisitFields(FieldVisitor& v) {
        Field(v, "money", money);
        Field(v, "gems", gems);
        Field(v, "tickets", tickets);
    }
};

// A runtime over a fresh temporary data folder.
struct Bench {
    Bench() {
        Log::SetConsoleEnabled(false);
        std::string pattern = (std::filesystem::temp_directory_path() / "slurp-bench-XXXXXX").string();
        // mkdtemp replaces the six X characters in place, so it needs a writable buffer; folder
        // keeps a copy because pattern ends with the constructor.
        folder = mkdtemp(pattern.data());
        RuntimeSettings s;
        s.dataPath = folder;
        runtime = std::make_unique<Runtime>(s);
    }
    ~Bench() {
        // Members are destroyed only after this body has run, so without the reset the folder
        // would be deleted under a live runtime.
        runtime.reset();
        std::filesystem::remove_all(folder);
    }
    std::string folder;
    std::unique_ptr<Runtime> runtime;
};

// The keys a real save holds.
void FillSave() {
    for (const char* k : {"level", "displayLevel", "Enlarge", "Magnet", "Compass", "Freeze"}) SaveStore::Save(k, 3);
    for (const char* k : {"Enlarge-got", "Magnet-got", "Compass-got", "Freeze-got"}) SaveStore::Save(k, true);
    SaveStore::Save("playerSaveData", Wallet{});
}

void BM_SaveStoreSave(benchmark::State& state) {
    Bench b;
    FillSave();
    int i = 0;
    // The counter gives each pass a value different from the one saved just before it.
    for (auto _ : state) benchmark::DoNotOptimize(SaveStore::Save("level", ++i));
}
BENCHMARK(BM_SaveStoreSave)->Unit(benchmark::kMicrosecond);

void BM_SaveStoreLoadRecord(benchmark::State& state) {
    Bench b;
    FillSave();
    Wallet w;
    for (auto _ : state) benchmark::DoNotOptimize(SaveStore::LoadInto("playerSaveData", w));
}
BENCHMARK(BM_SaveStoreLoadRecord)->Unit(benchmark::kMicrosecond);

std::string HundredObjects() {
    std::string children;
    // 99 children plus the root make the 100 objects; the comma goes before each child except the
    // first.
    for (int i = 0; i < 99; ++i)
        children += std::string(i ? "," : "") + R"({"name": "P)" + std::to_string(i) +
                    R"(", "transform": {"position": [1, 0, 2], "rotation": [0, 45, 0]},
                       "components": [{"type": "SplineFollower", "spline": {"path": "."}, "followSpeed": 1.5, "wrapMode": "Loop"}]})";
    return R"({"name": "Root", "components": [{"type": "Spline", "points": [[0,0,0],[4,0,0],[4,0,4]], "closed": true}],
              "children": [)" +
           children + "]}";
}

void BM_TemplateBuild100(benchmark::State& state) {
    Bench b;
    std::string text = HundredObjects();
    for (auto _ : state) benchmark::DoNotOptimize(Template::FromJson(text, "Bench/Hundred", "Bench/Hundred.json"));
}
BENCHMARK(BM_TemplateBuild100)->Unit(benchmark::kMicrosecond);

void BM_Instantiate100(benchmark::State& state) {
    Bench b;
    auto tpl = Template::FromJson(HundredObjects(), "Bench/Hundred", "Bench/Hundred.json");
    for (auto _ : state) {
        GameObject* copy = Instantiate(tpl->Root());
        // The destroy is part of the measured time; without it the scene would gain another copy
        // on every pass.
        Object::DestroyImmediate(copy);
    }
}
BENCHMARK(BM_Instantiate100)->Unit(benchmark::kMicrosecond);

void BM_SplineEvaluate(benchmark::State& state) {
    Bench b;
    auto* s = GameObject::Create("Path")->AddComponent<Spline>();
    s->SetPoints({{0, 0, 0}, {4, 0, 0}, {4, 0, 4}, {0, 0, 4}, {-2, 0, 2}}, true);
    double p = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(s->Evaluate(p));
        // p is not wrapped: after 73 passes it is 1.0001, and later samples lie beyond 1.
        p += 0.0137;
    }
}
BENCHMARK(BM_SplineEvaluate);

}  // namespace

BENCHMARK_MAIN();
