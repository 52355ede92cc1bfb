// What resting and carried bodies cost per physics step, headless, one step per engine frame:
//   - asleep: a static floor and N boxes resting apart on it (all asleep from the first step);
//     the frame time should not grow with N;
//   - carried: N boxes on a plate that code spins every frame (children of a rotating object,
//     as a level's spinning group), so the world carries them all the time;
//   - re-sleep: N resting boxes pushed at 3 units/s in random directions (as the slime would);
//     per box the time from coming to rest (speed below 0.1 for good) to falling asleep, and
//     the time until every box is asleep again.
//   build/dev/bench/bench_sleep
// Prints ms per frame for each N and the cost per body (the slope over the smallest N).
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

using namespace Engine;
using Clock = std::chrono::steady_clock;

namespace {

constexpr float Dt = 0.02f;

class Spin : public Behaviour {
public:
    float degreesPerSecond = 45.0f;
    void Update() override { transform()->Rotate({0, degreesPerSecond * Dt, 0}); }
};

struct Scene {
    Runtime rt;
    explicit Scene(RuntimeSettings s) : rt(s) { Log::SetConsoleEnabled(false); }
};

RuntimeSettings Headless() {
    RuntimeSettings s;
    s.headless = true;
    s.seed = 3;
    return s;
}

void MakeFloor(float half) {
    auto* floor = GameObject::Create("Floor");
    floor->transform()->SetPosition({0, -0.5f, 0});
    floor->AddComponent<BoxCollider>()->SetSize({2 * half, 1, 2 * half});
}

// N boxes of 0.4 in a square grid 1 unit apart, resting on the floor (or on `parent`'s plane).
std::vector<GameObject*> MakeBoxes(int n, Transform* parent = nullptr) {
    std::vector<GameObject*> out;
    int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(n))));
    for (int i = 0; i < n; ++i) {
        auto* g = GameObject::Create("Box");
        if (parent) g->transform()->SetParent(parent, false);
        g->transform()->SetLocalPosition(
            {static_cast<float>(i % side) - side / 2.0f, 0.2f, static_cast<float>(i / side) - side / 2.0f});
        g->AddComponent<Rigidbody>();
        g->AddComponent<BoxCollider>()->SetSize(Vector3(0.4f));
        out.push_back(g);
    }
    return out;
}

double MeanFrameMs(Runtime& rt, int frames) {
    for (int i = 0; i < 20; ++i) rt.Step(Dt);  // built, settled in
    auto t0 = Clock::now();
    for (int i = 0; i < frames; ++i) rt.Step(Dt);
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count() / frames;
}

double Asleep(int n, PhysicsWorld::Stats& st) {
    Scene s(Headless());
    MakeFloor(std::sqrt(static_cast<float>(n)) / 2 + 4);
    MakeBoxes(n);
    double ms = MeanFrameMs(s.rt, 500);
    st = PhysicsWorld::Current()->GetStats();
    return ms;
}

double Carried(int n, PhysicsWorld::Stats& st) {
    Scene s(Headless());
    MakeFloor(std::sqrt(static_cast<float>(n)) / 2 + 4);
    auto* plate = GameObject::Create("Plate");
    plate->AddComponent<Spin>();
    MakeBoxes(n, plate->transform());
    double ms = MeanFrameMs(s.rt, 500);
    st = PhysicsWorld::Current()->GetStats();
    return ms;
}

struct Resleep {
    double worstRestToSleep = 0, meanRestToSleep = 0, allAsleepAfter = -1;
    int pushed = 0, neverSlept = 0;
};

Resleep PushAndWatch(int n) {
    Scene s(Headless());
    MakeFloor(std::sqrt(static_cast<float>(n)) + 4);
    // Twice as far apart as above: pushed boxes meet now and then, as in a level.
    std::vector<GameObject*> boxes = MakeBoxes(n);
    for (auto* b : boxes) b->transform()->SetLocalPosition(b->transform()->LocalPosition() * Vector3(2, 1, 2));
    for (int i = 0; i < 60; ++i) s.rt.Step(Dt);
    Resleep r;
    for (auto* b : boxes) {
        float a = Random::Range(0.0f, 6.2831853f);
        b->GetComponent<Rigidbody>()->SetVelocity({3.0f * std::cos(a), 0.0f, 3.0f * std::sin(a)});
    }
    r.pushed = n;
    std::vector<int> restAt(boxes.size(), -1), sleepAt(boxes.size(), -1);
    const int limit = 600;  // 12 s
    for (int f = 0; f < limit; ++f) {
        s.rt.Step(Dt);
        bool all = true;
        for (size_t i = 0; i < boxes.size(); ++i) {
            auto* rb = boxes[i]->GetComponent<Rigidbody>();
            if (sleepAt[i] >= 0) continue;
            if (rb->IsSleeping()) {
                sleepAt[i] = f;
                continue;
            }
            all = false;
            bool resting = glm::length(rb->Velocity()) < 0.1f && glm::length(rb->AngularVelocity()) < 0.1f;
            if (!resting) restAt[i] = -1;
            else if (restAt[i] < 0) restAt[i] = f;
        }
        if (all) {
            r.allAsleepAfter = (f + 1) * Dt;
            break;
        }
    }
    int counted = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        if (sleepAt[i] < 0) {
            ++r.neverSlept;
            continue;
        }
        double t = restAt[i] < 0 ? 0.0 : (sleepAt[i] - restAt[i]) * Dt;
        r.worstRestToSleep = std::max(r.worstRestToSleep, t);
        r.meanRestToSleep += t;
        ++counted;
    }
    if (counted) r.meanRestToSleep /= counted;
    return r;
}

}  // namespace

int main() {
    std::printf("asleep:   N boxes resting apart on a floor, 500 frames\n");
    std::printf("      N  ms/frame  asleep  awake  | per body over N = 0\n");
    PhysicsWorld::Stats st;
    double base = Asleep(0, st);
    std::printf("  %5d  %8.4f  %6d  %5d  |\n", 0, base, st.sleepingBodies, st.awakeBodies);
    for (int n : {1000, 10000, 40000}) {
        double ms = Asleep(n, st);
        std::printf("  %5d  %8.4f  %6d  %5d  | %7.1f ns\n", n, ms, st.sleepingBodies, st.awakeBodies, (ms - base) * 1e6 / n);
    }
    std::printf("carried:  N boxes on a plate spun by code every frame, 500 frames\n");
    std::printf("      N  ms/frame  carried awake  | per body over N = 0\n");
    for (int n : {100, 1000, 4000}) {
        double ms = Carried(n, st);
        std::printf("  %5d  %8.4f  %6d  %5d  | %7.2f us\n", n, ms, st.carriedBodies, st.awakeBodies, (ms - base) * 1e3 / n);
    }
    std::printf("re-sleep: N resting boxes pushed at 3 units/s in random directions\n");
    std::printf("      N  rest->asleep mean  worst  | all asleep again after | never slept (12 s)\n");
    for (int n : {50, 500}) {
        Resleep r = PushAndWatch(n);
        std::printf("  %5d  %15.2f s  %5.2f s  | %19.2f s  | %d\n", n, r.meanRestToSleep, r.worstRestToSleep, r.allAsleepAfter,
                    r.neverSlept);
    }
    std::printf("goals: per sleeping body ~0 ns; rest->asleep <= 2 s\n");
    return 0;
}
