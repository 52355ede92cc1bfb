// Physics benchmark: a static 50 x 50 floor with four walls, N resting boxes of 0.4 units in a
// grid over the floor, and a sphere body (radius 1) driven round a circle of radius 15 at
// 3 units/s, whose child trigger sphere (radius 1.5) removes every box it touches.
// 3,000 steps of 0.02 s on one core, one physics step per engine frame.
//
//   bench_physics            N = 500, 2000 and 10000 in turn
//   bench_physics 10000      one size (peak memory is then that size's alone)
//   bench_physics 10000 0.4  boxes this far apart (default: spread over the floor); 0.4 packs
//                            them touching, one dense carpet
//
// Prints per N: mean, median and p99 ms per frame (the whole engine frame, physics step
// included), scene creation time (objects, then the world built in the first step), peak
// memory (getrusage) and resident bytes added per box.
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

using namespace Engine;
using Clock = std::chrono::steady_clock;

namespace {

// Removes every body it touches (the driven sphere's own body excepted).
class Remover : public Behaviour {
public:
    int removed = 0;
    void OnTriggerEnter(Collider& other) override {
        if (other.AttachedRigidbody() && other.AttachedRigidbody() != GetComponentInParent<Rigidbody>()) {
            Object::Destroy(other.gameObject());
            ++removed;
        }
    }
};

// Drives the body round the circle at constant speed, setting the velocity every step.
class CircleDriver : public Behaviour {
public:
    static constexpr float Radius = 15, Speed = 3;
    void FixedUpdate() override {
        auto* rb = GetComponent<Rigidbody>();
        Vector3 p = transform()->Position();
        float a = std::atan2(p.z, p.x) + Speed / Radius * Time::FixedDeltaTime();
        Vector3 target(std::cos(a) * Radius, p.y, std::sin(a) * Radius);
        Vector3 v = (target - p) / Time::FixedDeltaTime();
        v.y = 0;
        rb->SetVelocity(v);
    }
};

long RssBytes() {
    std::ifstream f("/proc/self/statm");
    long pages = 0, rss = 0;
    f >> pages >> rss;
    return rss * 4096;
}

long PeakKb() {
    rusage u{};
    getrusage(RUSAGE_SELF, &u);
    return u.ru_maxrss;
}

GameObject* StaticBox(const char* name, Vector3 pos, Vector3 size) {
    auto* g = GameObject::Create(name);
    g->transform()->SetPosition(pos);
    g->AddComponent<BoxCollider>()->SetSize(size);
    return g;
}

void BuildScene(int n, float spacingWanted) {
    StaticBox("Floor", {0, -0.5f, 0}, {50, 1, 50});
    StaticBox("WallN", {0, 1, 25.5f}, {52, 2, 1});
    StaticBox("WallS", {0, 1, -25.5f}, {52, 2, 1});
    StaticBox("WallE", {25.5f, 1, 0}, {1, 2, 52});
    StaticBox("WallW", {-25.5f, 1, 0}, {1, 2, 52});
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n))));
    float spacing = spacingWanted > 0 ? spacingWanted : 46.0f / static_cast<float>(side);
    float half = spacing * static_cast<float>(side) * 0.5f;
    for (int i = 0; i < n; ++i) {
        auto* g = GameObject::Create("Box");
        float x = (static_cast<float>(i % side) + 0.5f) * spacing - half;
        float z = (static_cast<float>(i / side) + 0.5f) * spacing - half;
        g->transform()->SetPosition({x, 0.2f, z});
        g->AddComponent<Rigidbody>();
        g->AddComponent<BoxCollider>()->SetSize(Vector3(0.4f));
    }
    auto* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({CircleDriver::Radius, 1, 0});
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    ball->AddComponent<SphereCollider>()->SetRadius(1);
    ball->AddComponent<CircleDriver>();
    auto* reach = GameObject::Create("Reach");
    reach->transform()->SetParent(ball->transform(), false);
    auto* trigger = reach->AddComponent<SphereCollider>();
    trigger->SetRadius(1.5f);
    trigger->SetTrigger(true);
    reach->AddComponent<Remover>();
}

double Ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

void Run(int n, float spacing) {
    RuntimeSettings settings;
    settings.headless = true;
    Runtime rt(settings);
    long rss0 = RssBytes();
    auto t0 = Clock::now();
    BuildScene(n, spacing);
    auto t1 = Clock::now();
    rt.Step(0.02f);  // builds the world: shapes, bodies, who starts asleep
    auto t2 = Clock::now();
    long rss1 = RssBytes();

    std::vector<double> ms;
    ms.reserve(3000);
    for (int i = 0; i < 3000; ++i) {
        auto a = Clock::now();
        rt.Step(0.02f);
        ms.push_back(Ms(Clock::now() - a));
    }
    double mean = 0;
    for (double v : ms) mean += v;
    mean /= static_cast<double>(ms.size());
    std::vector<double> sorted = ms;
    std::sort(sorted.begin(), sorted.end());
    auto s = rt.GetSystem<PhysicsWorld>().GetStats();
    int removed = FindObjectOfType<Remover>()->removed;
    std::printf(
        "N=%5d  mean %.3f ms  median %.3f ms  p99 %.3f ms  max %.2f ms | create %.1f ms (objects %.1f + world %.1f)"
        " | peak %.1f MB  %.0f B/box | removed %d, awake %d, asleep %d, wake-ups %llu\n",
        n, mean, sorted[sorted.size() / 2], sorted[sorted.size() * 99 / 100], sorted.back(), Ms(t2 - t0), Ms(t1 - t0),
        Ms(t2 - t1), static_cast<double>(PeakKb()) / 1024.0, static_cast<double>(rss1 - rss0) / n, removed, s.awakeBodies,
        s.sleepingBodies, static_cast<unsigned long long>(s.wakeUps));
}

}  // namespace

int main(int argc, char** argv) {
    Log::SetConsoleEnabled(false);
    std::vector<int> sizes = {500, 2000, 10000};
    if (argc > 1) sizes = {std::atoi(argv[1])};
    float spacing = argc > 2 ? static_cast<float>(std::atof(argv[2])) : 0.0f;
    for (int n : sizes) Run(n, spacing);
    return 0;
}
