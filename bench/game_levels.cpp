// Every content level in the real game, headless at phone resolution (1080x1920): for each
// level a fresh game boots straight into it, then
//   - sleep: the level is left untouched behind the main screen for 2 s (120 frames); prints
//     the share of dynamic bodies still awake at the end and the ms per frame meanwhile;
//   - render: the bot plays it for 10 s; prints the renderer's counters (draw calls with the
//     shadow and UI ones, triangles) as the frame's maximum and mean, and the play frame time.
//   build/dev/bench/bench_game_levels [first last]
// Goals: >= 95 % asleep after 2 s; <= 40 draw calls and <= 150,000 triangles per frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/bot/AutoplayBot.h"
#include "core/scenes/GameBoot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/RenderSystem.h"

namespace {

using Clock = std::chrono::steady_clock;

double Median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + static_cast<long>(v.size() / 2), v.end());
    return v[v.size() / 2];
}

struct LevelResult {
    int bodies = 0, awake = 0;
    double sleepFrameMs = 0, playFrameMs = 0;
    int maxDraws = 0, maxShadowDraws = 0, maxUiDraws = 0, maxTriangles = 0, maxShadowTriangles = 0;
    double meanDraws = 0, meanTriangles = 0;
    bool played = false;
};

LevelResult Measure(int level, const std::filesystem::path& dataDir) {
    LevelResult out;
    std::filesystem::remove_all(dataDir);
    Engine::RuntimeSettings settings;
    settings.headless = true;
    settings.seed = 7;
    settings.dataPath = dataDir.string();
    settings.assetsPath = SLURP_ASSETS_DIR;
    Engine::Runtime rt(settings);
    Engine::Log::SetConsoleEnabled(false);
    Engine::Screen::SetSize(1080, 1920);
    Slurp::App::ApplyStartLevel(level);
    CoreTemplate::Scripts::Core::GameBoot::Boot(rt);
    const float dt = 1.0f / 60.0f;
    // Until the level's bodies are in the world.
    for (int i = 0; i < 600; ++i) {
        rt.Step(dt);
        auto* physics = Engine::PhysicsWorld::Find();
        if (physics && physics->GetStats().awakeBodies + physics->GetStats().sleepingBodies > 0) break;
    }
    std::vector<double> ms;
    for (int i = 0; i < 120; ++i) {
        auto t0 = Clock::now();
        rt.Step(dt);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    if (auto* physics = Engine::PhysicsWorld::Find()) {
        auto st = physics->GetStats();
        out.bodies = st.awakeBodies + st.sleepingBodies;
        out.awake = st.awakeBodies;
    }
    out.sleepFrameMs = Median(ms);
    if (std::getenv("DIAG")) {
        int shown = 0;
        for (auto* rb : Engine::FindObjectsOfType<Engine::Rigidbody>()) {
            if (rb->IsSleeping() || rb->IsKinematic() || shown++ > 25) continue;
            Engine::Vector3 v = rb->Velocity(), w = rb->AngularVelocity(), p = rb->transform()->Position();
            std::printf("  awake %-24s v %.4f w %.4f  at %.2f %.2f %.2f\n", rb->gameObject()->Name().c_str(), glm::length(v),
                        glm::length(w), p.x, p.y, p.z);
        }
    }

    Slurp::App::AutoplayBot bot(1);
    ms.clear();
    int sampled = 0;
    for (int i = 0; i < 1200 && sampled < 600 && !bot.Done(); ++i) {
        bot.Tick();
        bool playing = std::string(bot.Activity()) == "play";
        auto t0 = Clock::now();
        rt.Step(dt);
        double frameMs = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        if (!playing) continue;
        ++sampled;
        ms.push_back(frameMs);
        const Engine::RenderStats& s = Engine::RenderSystem::Current()->Stats();
        out.maxDraws = std::max(out.maxDraws, s.drawCalls);
        out.maxShadowDraws = std::max(out.maxShadowDraws, s.shadowDrawCalls);
        out.maxUiDraws = std::max(out.maxUiDraws, s.uiDrawCalls);
        out.maxTriangles = std::max(out.maxTriangles, s.triangles);
        out.meanDraws += s.drawCalls;
        out.meanTriangles += s.triangles;
        if (std::getenv("DUMP") && sampled == 300) {
            const auto& fr = Engine::RenderSystem::Current()->LastFrame();
            for (auto& v : fr.views) {
                std::printf("view target=%p shadows=%d batches=%u\n", (void*)v.target, v.shadows, v.batchCount);
                for (uint32_t b = v.firstBatch; b < v.firstBatch + v.batchCount; ++b) {
                    auto& B = fr.batches[b];
                    std::printf("  %-28s %-28s tris %5zu vis %3u out %3u tot %3u sh %d tr %d sk %d\n", B.mesh->Name().c_str(),
                                B.material->Name().c_str(), B.mesh->TriangleCount(), B.visible, B.outlined, B.total,
                                B.castsShadows, B.transparent, B.skinned != nullptr);
                }
            }
        }
    }
    out.played = sampled > 0;
    if (sampled) {
        out.meanDraws /= sampled;
        out.meanTriangles /= sampled;
    }
    out.playFrameMs = Median(ms);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int first = argc > 1 ? std::atoi(argv[1]) : 1;
    int last = argc > 2 ? std::atoi(argv[2]) : 20;
    auto dataDir = std::filesystem::temp_directory_path() / ("slurp-bench-levels-" + std::to_string(getpid()));
    std::printf(
        "level  bodies  awake@2s  asleep  ms/frame |  draws max (shadow, ui) mean  | triangles max    mean | play ms/frame\n");
    int sleepMissed = 0, drawsMissed = 0, trisMissed = 0, worstDraws = 0, worstTris = 0;
    double worstAwake = 0;
    for (int level = first; level <= last; ++level) {
        LevelResult r = Measure(level, dataDir);
        double asleep = r.bodies ? 100.0 * (r.bodies - r.awake) / r.bodies : 100.0;
        std::printf("%5d  %6d  %8d  %5.1f%%  %8.3f |  %4d (%3d, %3d) %6.1f  | %9d %9.0f | %8.3f%s\n", level, r.bodies, r.awake,
                    asleep, r.sleepFrameMs, r.maxDraws, r.maxShadowDraws, r.maxUiDraws, r.meanDraws, r.maxTriangles,
                    r.meanTriangles, r.playFrameMs, r.played ? "" : "  (never played)");
        sleepMissed += asleep < 95.0;
        drawsMissed += r.maxDraws > 40;
        trisMissed += r.maxTriangles > 150000;
        worstDraws = std::max(worstDraws, r.maxDraws);
        worstTris = std::max(worstTris, r.maxTriangles);
        worstAwake = std::max(worstAwake, 100.0 - asleep);
    }
    std::filesystem::remove_all(dataDir);
    std::printf("goals: >= 95 %% asleep after 2 s untouched: %d levels missed (worst %.1f %% awake)\n", sleepMissed, worstAwake);
    std::printf("       <= 40 draw calls per frame (shadow and UI included): %d levels missed (worst %d)\n", drawsMissed,
                worstDraws);
    std::printf("       <= 150,000 triangles per frame (shadow pass included): %d levels missed (worst %d)\n", trisMissed,
                worstTris);
    std::printf("quality level %d\n", Engine::QualitySettings::GetQualityLevel());
    return 0;
}
