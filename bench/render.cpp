// Renderer benchmark: a game-sized frame at 540x960 — 2,000 items of 8 meshes, the slime, 300
// particles and a UI layer — on the CPU-only path and on GL (Mesa llvmpipe when no GPU).
// Prints draw calls, renderer CPU time per frame, the full llvmpipe frame time and allocations.
//
//   SDL_VIDEODRIVER=offscreen build/<dir>/bench/bench_render [frames]
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <new>

#include <epoxy/gl.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Screen.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SkinnedMeshRenderer.h"
#include "engine/render/UiDrawList.h"

namespace {

// Counts calls of the global operator new below. Measure reads the difference between two loads,
// so allocations made before main or while the scene is built do not matter.
std::atomic<long> g_allocations{0};

}  // namespace

// Replaces the global allocator for the whole program. The default operator new[] forwards here,
// so array allocations are counted too; direct malloc calls and over-aligned allocations are not.
void* operator new(std::size_t n) {
    // Relaxed order is enough: the counter guards no other data, only its total is read.
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    // malloc(0) may return null, which would be taken for an exhausted heap and throw, so an empty
    // request asks for one byte.
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
// Memory comes from malloc above, so both delete forms must hand it to free. Change them together
// with operator new.
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

namespace {

using namespace Engine;
using Clock = std::chrono::steady_clock;

// Holds the UI layer outside the engine's objects, because Measure has to submit it again for each
// frame.
struct BenchScene {
    UiDrawList ui;
};

// Fills the engine's scene with GameObjects and s.ui with the UI geometry. A Runtime must already
// exist, as main arranges, and s.ui should be empty, since vertices, indices and commands are
// appended.
void BuildScene(BenchScene& s) {
    // The fixed seed gives every run the same layout and sizes, so the results of different
    // quality levels can be compared.
    RandomStream rnd(3);
    auto* camObj = GameObject::Create("Main Camera");
    camObj->SetTag("MainCamera");
    camObj->transform()->SetPosition({0, 14, -14});
    camObj->transform()->SetEulerAngles({42, 0, 0});
    camObj->AddComponent<Camera>()->fieldOfView = 60;
    auto* sun = GameObject::Create("Sun");
    sun->transform()->SetEulerAngles({50, -35, 0});
    sun->AddComponent<Light>();

    auto floorMat = std::make_shared<Material>();
    floorMat->SetColor("_BaseColor", Color(1, 0.8f, 0.6f));
    auto* floor = GameObject::Create("Floor");
    floor->transform()->SetLocalScale({8, 1, 8});
    floor->AddComponent<MeshFilter>()->SetMesh(Primitives::Get(PrimitiveType::Plane));
    auto* fr = floor->AddComponent<MeshRenderer>();
    fr->SetSharedMaterial(floorMat);
    fr->castShadows = false;

    const PrimitiveType kinds[8] = {PrimitiveType::Cube,    PrimitiveType::Sphere, PrimitiveType::Cylinder,
                                    PrimitiveType::Capsule, PrimitiveType::Cone,   PrimitiveType::RoundedBox,
                                    PrimitiveType::Cube,    PrimitiveType::Sphere};
    // Both low-poly meshes are built once, outside the item loop, so the 250 items of each kind
    // share one mesh instead of owning a copy.
    auto lowBox = Primitives::RoundedBox(Vector3(1.0f), 0.1f, 1);
    auto lowSphere = Primitives::Sphere(0.5f, 12, 8);
    std::shared_ptr<Material> mats[8];
    for (int k = 0; k < 8; ++k) {
        mats[k] = std::make_shared<Material>();
        mats[k]->SetColor("_BaseColor", Color(rnd.Value(), rnd.Value(), rnd.Value()));
    }
    for (int i = 0; i < 2000; ++i) {
        // Cycles through the eight kinds, 250 items each. As the outline test below takes every
        // fourth item, it only ever hits kinds 0 and 4, the cubes and cones: 500 items in all.
        int k = i % 8;
        auto* g = GameObject::Create("Item");
        // Items spread over the ground the camera sees (and some beyond, culled).
        g->transform()->SetPosition({rnd.Range(-20.0f, 20.0f), 0.5f, rnd.Range(-6.0f, 40.0f)});
        g->transform()->SetLocalScale(Vector3(rnd.Range(0.3f, 0.8f)));
        // Two more shapes of their own: small low-poly variants, as item packs have.
        std::shared_ptr<Mesh> mesh = k == 6 ? lowBox : k == 7 ? lowSphere : Primitives::Get(kinds[k]);
        g->AddComponent<MeshFilter>()->SetMesh(mesh);
        auto* r = g->AddComponent<MeshRenderer>();
        r->SetSharedMaterial(mats[k]);
        // What the game does to edible items: own instances, a quarter of them outlined.
        if (i % 4 == 0) r->GetMaterial()->SetFloat("_OutlineWidth", 8);
    }
    auto* slime = GameObject::Create("Slime");
    slime->transform()->SetLocalScale(Vector3(2));
    auto* skin = slime->AddComponent<SkinnedMeshRenderer>();
    skin->sharedMesh = Primitives::Sphere(0.5f, 40, 24);
    skin->SetSharedMaterial(std::make_shared<Material>());
    skin->deform.squash = 0.2f;
    skin->deform.wobbleAmplitude = 0.03f;

    auto* fx = GameObject::Create("Particles");
    auto* ps = fx->AddComponent<ParticleSystem>();
    ps->looping = true;
    // The cap decides the particle count: 400 per second living 2 seconds would otherwise mean
    // about 800 alive.
    ps->maxParticles = 300;
    ps->rateOverTime = 400;
    ps->startLifetime = 2;
    ps->spreadAngle = 60;

    // A HUD-like layer: 60 quads in 6 commands.
    for (int q = 0; q < 60; ++q) {
        // Indices are absolute within the shared vertex list, so each quad offsets its own by the
        // vertices already present: quad 7 starts at 28 and uses 28, 29, 30, 30, 29, 31.
        uint32_t base = static_cast<uint32_t>(s.ui.vertices.size());
        float x = static_cast<float>(q % 6) * 90.0f, y = static_cast<float>(q / 6) * 90.0f;
        // Bit 0 of c picks the x side and bit 1 the y side, so the corners come in the order
        // (0,0), (80,0), (0,80), (80,80). The two triangles below share the edge between corners 1
        // and 2.
        for (int c = 0; c < 4; ++c)
            s.ui.vertices.push_back({{x + (c & 1) * 80.0f, y + (c >> 1) * 80.0f}, {float(c & 1), float(c >> 1)}, 0xC0FFFFFFu});
        for (uint32_t i : {0u, 1u, 2u, 2u, 1u, 3u}) s.ui.indices.push_back(base + i);
    }
    // Ten quads of six indices make 60 per command; command 2 starts at index 120, which is quad
    // 20.
    for (uint32_t c = 0; c < 6; ++c) s.ui.commands.push_back({nullptr, c * 60, 60});
    // Keep this equal to the size main passes to Screen::SetSize.
    s.ui.screenWidth = 540;
    s.ui.screenHeight = 960;
}

struct Result {
    double cpuMs = 0, frameMs = 0;
    long allocations = 0;
    RenderStats stats;
};

// Runs the warm-up, the timed frames, then a separate allocation count. frames must be at least 1,
// as it divides the sums.
Result Measure(Runtime& rt, BenchScene& s, int frames, bool gl) {
    auto& rs = rt.GetSystem<RenderSystem>();
    Result r;
    for (int i = 0; i < 30; ++i) {  // warm-up: particles reach steady state, buffers grow
        rs.SubmitUi(s.ui);
        rt.Step(1.0f / 60.0f);
    }
    // Drains the warm-up's queued GL work, which would otherwise be charged to the first timed
    // frame.
    if (gl) glFinish();
    double cpu = 0;
    auto start = Clock::now();
    for (int i = 0; i < frames; ++i) {
        rs.SubmitUi(s.ui);
        rt.Step(1.0f / 60.0f);
        // Stats describe the latest frame, so the renderer's time is summed after each Step, while
        // the wall clock around the loop also covers the rest of the engine.
        cpu += rs.Stats().cpuMilliseconds;
        if (gl) glFinish();  // the frame's full GPU (llvmpipe) work
    }
    r.frameMs = std::chrono::duration<double, std::milli>(Clock::now() - start).count() / frames;
    r.cpuMs = cpu / frames;
    r.stats = rs.Stats();
    // Allocations of the renderer alone in the steady state.
    long before = g_allocations.load();
    // Calls the renderer directly instead of Step, so that allocations by other systems stay out
    // of the count.
    for (int i = 0; i < 10; ++i) {
        rs.SubmitUi(s.ui);
        rs.OnRender();
    }
    // Integer division: fewer than ten allocations over the ten frames are reported as 0.
    r.allocations = (g_allocations.load() - before) / 10;
    return r;
}

void Print(const char* label, const Result& r, bool gl) {
    std::printf("%-22s draw calls %3d (shadow %d, outline %d, ui %d)  batches %d  instances %d  particles %d  tris %d\n", label,
                r.stats.drawCalls, r.stats.shadowDrawCalls, r.stats.outlineDrawCalls, r.stats.uiDrawCalls, r.stats.batches,
                r.stats.instances, r.stats.particles, r.stats.triangles);
    std::printf("%-22s renderer CPU %.3f ms/frame%s", "", r.cpuMs, gl ? " (incl. GL submission)" : "");
    if (gl) std::printf("  llvmpipe frame %.2f ms", r.frameMs);
    std::printf("  allocations/frame %ld\n", r.allocations);
}

}  // namespace

int main(int argc, char** argv) {
    // Text that is not a number makes atoi return 0, which is raised to 1 to keep the divisions in
    // Measure valid.
    int frames = argc > 1 ? std::max(1, std::atoi(argv[1])) : 200;
    Log::SetConsoleEnabled(true);
    for (int quality : {1, 3}) {
        RuntimeSettings settings;
        settings.headless = true;
        // A new Runtime per quality level gives each measurement its own scene; it has to come
        // before BuildScene.
        Runtime rt(settings);
        Screen::SetSize(540, 960);
        QualitySettings::SetQualityLevel(quality);
        BenchScene s;
        BuildScene(s);
        char label[64];
        std::snprintf(label, sizeof label, "null, quality %d", quality);
        Print(label, Measure(rt, s, frames, false), false);
    }
    WindowSettings ws;
    ws.hidden = true;
    std::string error;
    // The window outlives every Runtime in the loop below, so the GL context is still there when
    // each one detaches.
    auto window = Window::Open(ws, error);
    if (!window) {
        std::printf("GL: no context (%s); run with SDL_VIDEODRIVER=offscreen\n", error.c_str());
        // A missing GL context is not a failure: the CPU-only results are already printed. A
        // failed AttachGl below does return 1.
        return 0;
    }
    std::printf("GL: %s / %s\n", reinterpret_cast<const char*>(glGetString(GL_RENDERER)),
                reinterpret_cast<const char*>(glGetString(GL_VERSION)));
    for (int quality : {0, 1, 3}) {
        RuntimeSettings settings;
        settings.headless = false;
        Runtime rt(settings);
        Screen::SetSize(540, 960);
        auto& rs = rt.GetSystem<RenderSystem>();
        if (!rs.AttachGl()) return 1;
        rs.SetScreenSize(540, 960);
        QualitySettings::SetQualityLevel(quality);
        BenchScene s;
        BuildScene(s);
        char label[64];
        std::snprintf(label, sizeof label, "GL, quality %d", quality);
        // GL frames are slower, so a quarter of the count is run: 200 becomes 50, and anything
        // below 4 still gives 1.
        Print(label, Measure(rt, s, std::max(1, frames / 4), true), true);
        // Detach while the Runtime and the context both still exist; the next pass attaches a new
        // RenderSystem to the same context.
        rs.DetachGl();
    }
    return 0;
}
