// Every content level in the real game, headless at phone resolution (1080x1920): for each
// level a fresh game boots straight into it, then
//   - sleep: the level is left untouched behind the main screen for 2 s (120 frames); prints
//     the dynamic bodies, those carried by code (items on spinning groups, hopping items,
//     trains: they move by design and count apart), the free bodies still awake at the end,
//     the share of free bodies asleep and the ms per frame meanwhile;
//   - re-sleep (a second boot): after the 2 s, up to 12 sleeping bodies are pushed at 3 units/s
//     as the slime would; prints for every body that woke the worst time from coming to rest
//     (speed and spin below 0.1 for good) to falling asleep, and when all were asleep again;
//   - render: the bot plays it for 10 s; prints the renderer's counters (draw calls with the
//     shadow and UI ones, triangles) as the frame's maximum and mean, and the play frame time.
//   build/dev/bench/bench_game_levels [first last]      DIAG=1 lists the awake free bodies
// Goals: >= 95 % of free bodies asleep after 2 s; asleep <= 2 s after coming to rest;
// <= 40 draw calls and <= 150,000 triangles per frame.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

#include "app/bot/AutoplayBot.h"
#include "core/scenes/GameBoot.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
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
    int bodies = 0, carried = 0, awake = 0;
    double worstRestToSleep = 0, allAsleepAfter = -1;
    int pushed = 0, woken = 0;
    double sleepFrameMs = 0, playFrameMs = 0;
    int maxDraws = 0, maxShadowDraws = 0, maxUiDraws = 0, maxTriangles = 0, maxShadowTriangles = 0;
    double meanDraws = 0, meanTriangles = 0;
    bool played = false;
};

constexpr float FrameDt = 1.0f / 60.0f;

// A fresh game in `level`, run until the level's bodies are in the world.
std::unique_ptr<Engine::Runtime> Boot(int level, const std::filesystem::path& dataDir) {
    std::filesystem::remove_all(dataDir);
    Engine::RuntimeSettings settings;
    settings.headless = true;
    settings.seed = 7;
    settings.dataPath = dataDir.string();
    settings.assetsPath = SLURP_ASSETS_DIR;
    auto rt = std::make_unique<Engine::Runtime>(settings);
    Engine::Log::SetConsoleEnabled(false);
    Engine::Screen::SetSize(1080, 1920);
    Slurp::App::ApplyStartLevel(level);
    Scripts::Core::GameBoot::Boot(*rt);
    for (int i = 0; i < 600; ++i) {
        rt->Step(FrameDt);
        auto* physics = Engine::PhysicsWorld::Find();
        if (physics && physics->GetStats().awakeBodies + physics->GetStats().sleepingBodies > 0) break;
    }
    return rt;
}

bool Free(const Engine::Rigidbody* rb) { return !rb->IsKinematic() && !rb->IsCarried(); }

bool Resting(const Engine::Rigidbody* rb) {
    return glm::length(rb->Velocity()) < 0.1f && glm::length(rb->AngularVelocity()) < 0.1f;
}

// The level left alone for 2 s; then up to 12 sleeping bodies pushed, and watched for 10 s.
void MeasureResleep(int level, const std::filesystem::path& dataDir, LevelResult& out) {
    auto rt = Boot(level, dataDir);
    rt->StepFrames(120, FrameDt);
    std::vector<Engine::Rigidbody*> bodies;
    for (auto* rb : Engine::FindObjectsOfType<Engine::Rigidbody>())
        if (Free(rb)) bodies.push_back(rb);
    std::vector<Engine::Rigidbody*> sleeping;
    for (auto* rb : bodies)
        if (rb->IsSleeping()) sleeping.push_back(rb);
    std::vector<bool> wasAwake(bodies.size());
    for (size_t i = 0; i < bodies.size(); ++i) wasAwake[i] = !bodies[i]->IsSleeping();
    size_t every = std::max<size_t>(1, sleeping.size() / 12);
    Engine::Random::InitState(11);
    for (size_t i = 0; i < sleeping.size() && out.pushed < 12; i += every, ++out.pushed) {
        float a = Engine::Random::Range(0.0f, 6.2831853f);
        sleeping[i]->SetVelocity({3.0f * std::cos(a), 0.0f, 3.0f * std::sin(a)});
    }
    std::vector<int> restAt(bodies.size(), -1), sleepAt(bodies.size(), -1);
    std::vector<bool> woke(bodies.size(), false);
    for (int f = 0; f < 600; ++f) {
        rt->Step(FrameDt);
        bool all = true;
        for (size_t i = 0; i < bodies.size(); ++i) {
            Engine::Rigidbody* rb = bodies[i];
            if (wasAwake[i] || !Free(rb) || !rb->gameObject()->activeInHierarchy()) continue;  // eaten: gone
            if (rb->IsSleeping()) {
                if (woke[i] && sleepAt[i] < 0) sleepAt[i] = f;
                continue;
            }
            woke[i] = true;
            sleepAt[i] = -1;
            all = false;
            if (!Resting(rb)) restAt[i] = -1;
            else if (restAt[i] < 0) restAt[i] = f;
        }
        if (all && out.allAsleepAfter < 0) {
            out.allAsleepAfter = (f + 1) * static_cast<double>(FrameDt);
            break;
        }
    }
    for (size_t i = 0; i < bodies.size(); ++i) {
        // Eaten, or being pulled into the mouth (carried): no longer a body that rests.
        if (!woke[i] || !bodies[i]->gameObject()->activeInHierarchy() || !Free(bodies[i])) continue;
        ++out.woken;
        if (sleepAt[i] < 0) {
            out.worstRestToSleep = 1e9;  // never slept again
            if (std::getenv("DIAG")) {
                Engine::Vector3 p = bodies[i]->transform()->Position();
                std::printf("  never asleep again: %s v %.4f w %.4f at %.2f %.2f %.2f\n", bodies[i]->gameObject()->Name().c_str(),
                            glm::length(bodies[i]->Velocity()), glm::length(bodies[i]->AngularVelocity()), p.x, p.y, p.z);
            }
        } else if (restAt[i] >= 0)
            out.worstRestToSleep = std::max(out.worstRestToSleep, (sleepAt[i] - restAt[i]) * static_cast<double>(FrameDt));
    }
}

LevelResult Measure(int level, const std::filesystem::path& dataDir) {
    LevelResult out;
    auto runtime = Boot(level, dataDir);
    Engine::Runtime& rt = *runtime;
    const float dt = FrameDt;
    std::vector<double> ms;
    for (int i = 0; i < 120; ++i) {
        auto t0 = Clock::now();
        rt.Step(dt);
        ms.push_back(std::chrono::duration<double, std::milli>(Clock::now() - t0).count());
    }
    if (auto* physics = Engine::PhysicsWorld::Find()) {
        auto st = physics->GetStats();
        out.bodies = st.awakeBodies + st.sleepingBodies + st.carriedBodies;
        out.carried = st.carriedBodies;
        out.awake = st.awakeBodies;
    }
    out.sleepFrameMs = Median(ms);
    if (std::getenv("DIAG")) {
        int shown = 0;
        for (auto* rb : Engine::FindObjectsOfType<Engine::Rigidbody>()) {
            if (rb->IsSleeping() || !Free(rb) || shown++ > 25) continue;
            Engine::Vector3 v = rb->Velocity(), w = rb->AngularVelocity(), p = rb->transform()->Position();
            std::printf("  awake %-24s v %.4f w %.4f  at %.2f %.2f %.2f  in", rb->gameObject()->Name().c_str(), glm::length(v),
                        glm::length(w), p.x, p.y, p.z);
            for (Engine::Transform* t = rb->transform()->Parent(); t; t = t->Parent()) {
                std::printf(" %s(", t->gameObject()->Name().c_str());
                for (auto& c : t->gameObject()->Components())
                    if (c.get() != t) std::printf(" %s", c->Type().name.c_str());
                std::printf(" )");
            }
            std::printf("\n");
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
    runtime.reset();
    MeasureResleep(level, dataDir, out);
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    int first = argc > 1 ? std::atoi(argv[1]) : 1;
    int last = argc > 2 ? std::atoi(argv[2]) : 20;
    auto dataDir = std::filesystem::temp_directory_path() / ("slurp-bench-levels-" + std::to_string(getpid()));
    std::printf(
        "level  bodies carried awake@2s asleep ms/frame | pushed woke rest->asleep all-asleep |  draws max (shadow, ui) mean  | "
        "triangles max    mean | play ms/frame\n");
    int sleepMissed = 0, resleepMissed = 0, drawsMissed = 0, trisMissed = 0, worstDraws = 0, worstTris = 0;
    double worstAwake = 0, worstResleep = 0;
    for (int level = first; level <= last; ++level) {
        LevelResult r = Measure(level, dataDir);
        int free = r.bodies - r.carried;
        double asleep = free ? 100.0 * (free - r.awake) / free : 100.0;
        char resleep[32];
        if (r.worstRestToSleep > 1e8) std::snprintf(resleep, sizeof resleep, "never");
        else std::snprintf(resleep, sizeof resleep, "%.2f s", r.worstRestToSleep);
        std::printf("%5d  %6d %7d %8d %5.1f%% %8.3f | %6d %4d %12s %8.2f s |  %4d (%3d, %3d) %6.1f  | %9d %9.0f | %8.3f%s\n",
                    level, r.bodies, r.carried, r.awake, asleep, r.sleepFrameMs, r.pushed, r.woken, resleep, r.allAsleepAfter,
                    r.maxDraws, r.maxShadowDraws, r.maxUiDraws, r.meanDraws, r.maxTriangles, r.meanTriangles, r.playFrameMs,
                    r.played ? "" : "  (never played)");
        sleepMissed += asleep < 95.0;
        resleepMissed += r.worstRestToSleep > 2.0;
        worstResleep = std::max(worstResleep, r.worstRestToSleep);
        drawsMissed += r.maxDraws > 40;
        trisMissed += r.maxTriangles > 150000;
        worstDraws = std::max(worstDraws, r.maxDraws);
        worstTris = std::max(worstTris, r.maxTriangles);
        worstAwake = std::max(worstAwake, 100.0 - asleep);
    }
    std::filesystem::remove_all(dataDir);
    std::printf("goals: >= 95 %% of free bodies asleep after 2 s untouched: %d levels missed (worst %.1f %% awake)\n",
                sleepMissed, worstAwake);
    std::printf("       asleep within 2 s of coming to rest after a push: %d levels missed (worst %.2f s)\n", resleepMissed,
                worstResleep);
    std::printf("       <= 40 draw calls per frame (shadow and UI included): %d levels missed (worst %d)\n", drawsMissed,
                worstDraws);
    std::printf("       <= 150,000 triangles per frame (shadow pass included): %d levels missed (worst %d)\n", trisMissed,
                worstTris);
    std::printf("quality level %d\n", Engine::QualitySettings::GetQualityLevel());
    return 0;
}
