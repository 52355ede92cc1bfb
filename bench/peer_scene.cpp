// The physics comparison scene, as it is built in the other engine we measured ourselves against,
// so that anyone can repeat the comparison: a static 50 x 50 floor and four walls, N cubes of
// 0.4 m asleep in a grid over the floor, and a sphere of radius 1 whose velocity turns round a
// circle (3 m/s along a circle of radius 15, so the sphere drives that circle) carrying a trigger
// sphere of radius 1.5 that counts and frees every cube it touches. 3,000 steps at 50 Hz, one
// physics step per engine frame, on one core.
//
//   bench_peer_scene              N = 0, 500, 2000 and 10000, each in its own process
//   bench_peer_scene 2000         one size
//   bench_peer_scene --runs 5     each size this many times, figures are the medians (default 3)
//
// Prints per N: mean, p50 and p99 frame time (thread CPU, the whole engine frame), start-up
// (objects made, then the world built in the first step), the process's peak resident memory
// and the number of cubes eaten.
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fstream>
#include <string>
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

#include "ChildRun.h"

namespace {

using Slurp::Bench::PeakMb;
using Slurp::Bench::RunInChild;
using Slurp::Bench::ThreadCpuMs;

constexpr int Steps = 3000;
constexpr float StepSeconds = 0.02f;
constexpr float CircleRadius = 15, CircleSpeed = 3;

// Counts and frees every body it touches (the sphere's own body excepted).
class Eater : public Behaviour {
public:
    int eaten = 0;
    void OnTriggerEnter(Collider& other) override {
        Rigidbody* body = other.AttachedRigidbody();
        if (!body || body == GetComponentInParent<Rigidbody>() || body->gameObject()->IsDestroyRequested()) return;
        Object::Destroy(body->gameObject());
        ++eaten;
    }
};

// The velocity turns at the angular speed of the circle: v(t) = speed * (-sin wt, 0, cos wt).
class CircleVelocity : public Behaviour {
public:
    void FixedUpdate() override {
        float a = CircleSpeed / CircleRadius * _time;
        GetComponent<Rigidbody>()->SetVelocity(Vector3(-std::sin(a), 0, std::cos(a)) * CircleSpeed);
        _time += Time::FixedDeltaTime();
    }

private:
    float _time = 0;
};

void StaticBox(const char* name, Vector3 position, Vector3 size) {
    auto* g = GameObject::Create(name);
    g->transform()->SetPosition(position);
    g->AddComponent<BoxCollider>()->SetSize(size);
}

Eater* BuildScene(int n) {
    StaticBox("Floor", {0, -0.5f, 0}, {50, 1, 50});
    StaticBox("WallN", {0, 1, 25.5f}, {52, 2, 1});
    StaticBox("WallS", {0, 1, -25.5f}, {52, 2, 1});
    StaticBox("WallE", {25.5f, 1, 0}, {1, 2, 52});
    StaticBox("WallW", {-25.5f, 1, 0}, {1, 2, 52});
    // The grid covers the floor inside the walls, one cube per cell, resting on the floor.
    int side = std::max(1, static_cast<int>(std::ceil(std::sqrt(static_cast<float>(n)))));
    float spacing = 48.0f / static_cast<float>(side);
    for (int i = 0; i < n; ++i) {
        auto* g = GameObject::Create("Cube");
        float x = (static_cast<float>(i % side) + 0.5f) * spacing - 24.0f;
        float z = (static_cast<float>(i / side) + 0.5f) * spacing - 24.0f;
        g->transform()->SetPosition({x, 0.2f, z});
        g->AddComponent<Rigidbody>();
        g->AddComponent<BoxCollider>()->SetSize(Vector3(0.4f));
    }
    auto* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({CircleRadius, 1, 0});
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->SetUseGravity(false);
    rb->SetConstraints(RigidbodyConstraints::FreezePositionY | RigidbodyConstraints::FreezeRotation);
    ball->AddComponent<SphereCollider>()->SetRadius(1);
    ball->AddComponent<CircleVelocity>();
    auto* reach = GameObject::Create("Reach");
    reach->transform()->SetParent(ball->transform(), false);
    auto* trigger = reach->AddComponent<SphereCollider>();
    trigger->SetRadius(1.5f);
    trigger->SetTrigger(true);
    return reach->AddComponent<Eater>();
}

struct Result {
    double mean = 0, p50 = 0, p99 = 0, startup = 0, peakMb = 0;
    int eaten = 0;
};

Result RunOnce(int n) {
    RuntimeSettings settings;
    settings.headless = true;
    Runtime rt(settings);
    double c0 = ThreadCpuMs();
    Eater* eater = BuildScene(n);
    rt.Step(StepSeconds);  // builds the world
    Result r;
    r.startup = ThreadCpuMs() - c0;
    std::vector<double> ms;
    ms.reserve(Steps);
    for (int i = 0; i < Steps; ++i) {
        double a = ThreadCpuMs();
        rt.Step(StepSeconds);
        ms.push_back(ThreadCpuMs() - a);
    }
    for (double v : ms) r.mean += v;
    r.mean /= static_cast<double>(ms.size());
    std::sort(ms.begin(), ms.end());
    r.p50 = ms[ms.size() / 2];
    r.p99 = ms[ms.size() * 99 / 100];
    r.eaten = eater->eaten;
    r.peakMb = PeakMb();
    return r;
}

double Median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

}  // namespace

int main(int argc, char** argv) {
    Log::SetConsoleEnabled(false);
    std::vector<int> sizes = {0, 500, 2000, 10000};
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        if (!std::strcmp(argv[i], "--runs") && i + 1 < argc) runs = std::max(1, std::atoi(argv[++i]));
        else sizes = {std::max(0, std::atoi(argv[i]))};
    }
    std::printf("peer scene: 50x50 floor, 4 walls, N sleeping 0.4 m cubes, sphere r=1 on a circle r=15 at 3 m/s, "
                "trigger r=1.5 eats, %d steps at 50 Hz, CPU ms, median of %d runs\n",
                Steps, runs);
    for (int n : sizes) {
        std::vector<double> mean, p50, p99, startup, peak, eaten;
        for (int k = 0; k < runs; ++k) {
            Result r;
            if (!RunInChild([n] { return RunOnce(n); }, r)) {
                std::fprintf(stderr, "bench_peer_scene: run N=%d failed\n", n);
                return 1;
            }
            mean.push_back(r.mean);
            p50.push_back(r.p50);
            p99.push_back(r.p99);
            startup.push_back(r.startup);
            peak.push_back(r.peakMb);
            eaten.push_back(r.eaten);
        }
        std::printf("peer N=%5d  mean %.4f ms  p50 %.4f ms  p99 %.4f ms  start-up %.2f ms  peak RSS %.1f MB  eaten %d\n", n,
                    Median(mean), Median(p50), Median(p99), Median(startup), Median(peak), static_cast<int>(Median(eaten)));
    }
    return 0;
}
