// `slurp --demo physics`: a floor, a leaning column of boxes held up by the stack constraints
// (122) until they are removed after 2 s, a field of resting crates, and a sphere driven round
// a circle whose trigger removes the crates it touches. One line per second reports the
// bodies (awake, asleep) and what the sphere removed. Runs headless; nothing is drawn here.
#include <cmath>
#include <string>
#include <vector>

#include "app/Demos.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace {

using namespace Engine;

// Sets the body's velocity every step to travel round a circle about the origin.
class CircleDriver : public Behaviour {
public:
    float radius = 6;
    float speed = 3;  // units/s
    void FixedUpdate() override {
        float dt = Time::FixedDeltaTime();
        Vector3 p = transform()->Position();
        float a = std::atan2(p.z, p.x) + speed / radius * dt;
        Vector3 v = (Vector3(std::cos(a) * radius, p.y, std::sin(a) * radius) - p) / dt;
        GetComponent<Rigidbody>()->SetVelocity({v.x, 0, v.z});
    }
};

// On the sphere's trigger: removes the crates (tagged "Crate") it touches.
class Remover : public Behaviour {
public:
    int removed = 0;
    void OnTriggerEnter(Collider& other) override {
        if (!other.CompareTag("Crate")) return;
        Object::Destroy(other.gameObject());
        ++removed;
    }
};

class DemoDirector : public Behaviour {
public:
    std::vector<Ref<Rigidbody>> column;
    Ref<Remover> remover;
    void Start() override {
        Invoke("Release", 2.0f, [this] {
            for (auto& rb : column)
                if (rb) rb->SetConstraints(RigidbodyConstraints::None);
            Log::Info("physics demo: column released");
        });
        InvokeRepeating("Report", 1.0f, 1.0f, [this] { Report(); });
    }
    void Report() {
        auto s = Runtime::Current()->GetSystem<PhysicsWorld>().GetStats();
        float top = column.empty() || !column.back() ? 0.0f : column.back()->Position().y;
        Log::Info("physics demo: t=" + std::to_string(static_cast<int>(std::lround(Time::TimeSinceStart()))) +
                  " s, bodies awake " + std::to_string(s.awakeBodies) + ", asleep " + std::to_string(s.sleepingBodies) +
                  ", kinematic " + std::to_string(s.kinematicBodies) + ", static colliders " + std::to_string(s.staticColliders) +
                  ", trigger pairs " + std::to_string(s.triggerPairs) + ", removed " +
                  std::to_string(remover ? remover->removed : 0) + ", column top y " + std::to_string(top).substr(0, 4));
    }
};

GameObject* Solid(const char* name, Vector3 pos, Vector3 size, bool body) {
    auto* g = GameObject::Create(name);
    g->transform()->SetPosition(pos);
    if (body) g->AddComponent<Rigidbody>();
    g->AddComponent<BoxCollider>()->SetSize(size);
    return g;
}

void Build() {
    Solid("Floor", {0, -0.5f, 0}, {30, 1, 30}, false);
    auto* director = GameObject::Create("Director")->AddComponent<DemoDirector>();
    for (int i = 0; i < 6; ++i) {
        auto* box = Solid("ColumnBox", {0.3f * static_cast<float>(i), 0.5f + static_cast<float>(i), 0}, Vector3(1.0f), true);
        box->GetComponent<Rigidbody>()->SetConstraints(122);
        director->column.push_back(box->GetComponent<Rigidbody>());
    }
    for (int x = -10; x <= 10; ++x)
        for (int z = -10; z <= 10; ++z) {
            if (std::abs(x) < 2 && std::abs(z) < 2) continue;
            auto* crate = Solid("Crate", {static_cast<float>(x), 0.2f, static_cast<float>(z)}, Vector3(0.4f), true);
            crate->SetTag("Crate");
        }
    auto* ball = GameObject::Create("Ball");
    ball->transform()->SetPosition({6, 1, 0});
    auto* rb = ball->AddComponent<Rigidbody>();
    rb->SetMass(5);
    rb->SetConstraints(RigidbodyConstraints::FreezeRotation);
    ball->AddComponent<SphereCollider>()->SetRadius(1);
    ball->AddComponent<CircleDriver>();
    auto* reach = GameObject::Create("Reach");
    reach->transform()->SetParent(ball->transform(), false);
    auto* trigger = reach->AddComponent<SphereCollider>();
    trigger->SetRadius(1.4f);
    trigger->SetTrigger(true);
    director->remover = reach->AddComponent<Remover>();
}

}  // namespace

SLURP_DEMO("physics", "a column held by constraints that collapses after 2 s, resting crates, a driven sphere, logged", Build);
