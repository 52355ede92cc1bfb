// Many items on the floor: the bot plays level 1 headless (fixed 60 Hz frames, renderer on its
// CPU path with a 1080x1920 screen) after N extra edibles were laid inside the level's walls in
// one layer, small ones (sushi rolls scaled down so they fit), as a dense level would have
// them. Each N runs in its own process. The play frames' thread CPU is measured from one
// second after the items were laid (they start asleep) to the end of the attempt or 20 s.
//
//   bench_dense            N = 5000 and 20000
//   bench_dense 5000       one size
//
// Prints per N: `dense N=... p50 ... p99 ... draws ... triangles ...` (draw calls and
// triangles the renderer counted, the median frame), the median of the bodies awake in the
// physics world and peak memory.
// Goals: 5,000 at p50 <= 0.4 ms and p99 <= 1 ms, at most 40 draw calls and 250k triangles;
// 20,000 at p50 <= 1.5 ms.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/bot/AutoplayBot.h"
#include "core/scenes/GameBoot.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/RenderSystem.h"
#include "levels/LevelSpawner.h"
#include "levels/walls/WallSpawner.h"

#include "ChildRun.h"

namespace {

using Slurp::Bench::PeakMb;
using Slurp::Bench::RunInChild;
using Slurp::Bench::ThreadCpuMs;

double Percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    std::nth_element(v.begin(), v.begin() + static_cast<long>(i), v.end());
    return v[i];
}

struct Result {
    double p50 = 0, p99 = 0, peakMb = 0;
    int draws = 0, triangles = 0, frames = 0, laid = 0, awake = 0;
    bool ok = false;
};

// The items fill the fenced part of level 1's floor in a grid, each scaled to fit its cell. The
// fence is found from the floor's WallSpawner (the floor is centred on the origin), so that no
// item is laid outside the walls or off the floor's edge.
int LayItems(int n) {
    auto tpl = Engine::Resources::Load<Engine::Template>("Items/Sushi/Maki");
    auto* spawner = Gameplay::LevelSpawner::I();
    auto fences = Engine::FindObjectsOfType<Generation::WallSpawner>();
    if (!tpl || !tpl->Root() || !spawner || fences.empty()) return 0;
    Engine::Transform* floorTf = fences.front()->transform();
    const Engine::Vector3 centre = floorTf->TransformPoint(Generation::WallSpawner::FloorCentre);
    const float half = Generation::WallSpawner::InnerHalfWidth * floorTf->LossyScale().x;
    const float margin = 0.3f;
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    const float cell = (2 * (half - margin)) / static_cast<float>(side);
    const float scale = cell / 0.8f * 0.7f;  // the roll is 0.8 m across
    Engine::Transform* parent = spawner->transform();
    for (int i = 0; i < n; ++i) {
        float x = centre.x - half + margin + (static_cast<float>(i % side) + 0.5f) * cell;
        float z = centre.z - half + margin + (static_cast<float>(i / side) + 0.5f) * cell;
        Engine::GameObject* g = Engine::Instantiate(tpl->Root(), parent, false);
        g->transform()->SetPosition({x, centre.y + 0.30f * scale + 0.002f, z});
        g->transform()->SetLocalScale(Engine::Vector3(scale));
    }
    return n;
}

Result RunOnce(int n) {
    Result r;
    auto dataDir = std::filesystem::temp_directory_path() / ("slurp-bench-dense-" + std::to_string(getpid()));
    std::filesystem::remove_all(dataDir);
    Engine::RuntimeSettings settings;
    settings.headless = true;
    settings.seed = 7;
    settings.dataPath = dataDir.string();
#ifdef SLURP_ASSETS_DIR
    settings.assetsPath = SLURP_ASSETS_DIR;
#endif
    {
        Engine::Runtime rt(settings);
        Engine::Log::SetConsoleEnabled(false);
        Engine::Screen::SetSize(1080, 1920);
        Scripts::Core::GameBoot::Boot(rt);
        Slurp::App::AutoplayBot bot(1);
        std::vector<double> cpu;
        std::vector<int> draws, triangles, awake;
        int playFrames = 0;
        for (int frame = 0; frame < 60 * 120 && !bot.Done(); ++frame) {
            bot.Tick();
            bool playing = std::string(bot.Activity()) == "play";
            if (playing && playFrames == 0) r.laid = LayItems(n);
            double c0 = ThreadCpuMs();
            rt.Step(1.0f / 60.0f);
            double c = ThreadCpuMs() - c0;
            if (!playing) continue;
            if (++playFrames <= 60) continue;  // the frame that laid them, and a second to settle
            if (playFrames > 60 + 20 * 60) break;
            cpu.push_back(c);
            const Engine::RenderStats& s = rt.GetSystem<Engine::RenderSystem>().Stats();
            draws.push_back(s.drawCalls);
            triangles.push_back(s.triangles);
            awake.push_back(rt.GetSystem<Engine::PhysicsWorld>().GetStats().awakeBodies);
        }
        std::vector<double> d(draws.begin(), draws.end()), t(triangles.begin(), triangles.end());
        r.p50 = Percentile(cpu, 0.5);
        r.p99 = Percentile(cpu, 0.99);
        r.draws = static_cast<int>(Percentile(d, 0.5));
        r.triangles = static_cast<int>(Percentile(t, 0.5));
        r.frames = static_cast<int>(cpu.size());
        r.awake = static_cast<int>(Percentile(std::vector<double>(awake.begin(), awake.end()), 0.5));
        r.ok = r.laid == n && !cpu.empty();
    }
    r.peakMb = PeakMb();
    std::filesystem::remove_all(dataDir);
    return r;
}

const char* Verdict(bool ok) { return ok ? "ok" : "MISSED"; }

}  // namespace

int main(int argc, char** argv) {
    std::vector<int> sizes = {5000, 20000};
    if (argc > 1) sizes = {std::max(1, std::atoi(argv[1]))};
    bool all = true;
    for (int n : sizes) {
        Result r;
        if (!RunInChild([n] { return RunOnce(n); }, r) || !r.ok) {
            std::printf("dense N=%d: the run failed MISSED\n", n);
            all = false;
            continue;
        }
        std::printf("dense N=%d p50 %.3f ms p99 %.3f ms draws %d triangles %d  (%d play frames, %d bodies awake, peak %.1f MB)\n",
                    n, r.p50, r.p99, r.draws, r.triangles, r.frames, r.awake, r.peakMb);
        bool ok;
        if (n == 5000) {
            ok = r.p50 <= 0.4 && r.p99 <= 1.0 && r.draws <= 40 && r.triangles <= 250000;
            std::printf("  goals: p50 <= 0.4 ms %s, p99 <= 1 ms %s, draws <= 40 %s, triangles <= 250k %s\n",
                        Verdict(r.p50 <= 0.4), Verdict(r.p99 <= 1.0), Verdict(r.draws <= 40), Verdict(r.triangles <= 250000));
        } else if (n == 20000) {
            ok = r.p50 <= 1.5;
            std::printf("  goal: p50 <= 1.5 ms %s\n", Verdict(ok));
        } else {
            ok = true;
        }
        all = all && ok;
    }
    return all ? 0 : 1;
}
