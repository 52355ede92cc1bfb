#pragma once
// Physics test context: scene builders (floor, boxes, spheres) and a recorder of trigger
// callbacks whose journal is checked for order.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "support/TestEngine.h"

namespace Slurp::Test {

struct Journal {
    std::vector<std::string> lines;
    void Clear() { lines.clear(); }
};

// Writes "<tag>.Enter(<other object>)" and so on.
class TriggerRecorder : public Engine::Behaviour {
public:
    Journal* journal = nullptr;
    std::string tag;
    bool logStay = true;
    void OnTriggerEnter(Engine::Collider& o) override { Write("Enter", o); }
    void OnTriggerStay(Engine::Collider& o) override {
        if (logStay) Write("Stay", o);
    }
    void OnTriggerExit(Engine::Collider& o) override { Write("Exit", o); }

private:
    void Write(const char* what, Engine::Collider& o) {
        if (journal) journal->lines.push_back(tag + "." + what + "(" + o.gameObject()->Name() + ")");
    }
};

class PhysicsTest : public EngineTest {
protected:
    static constexpr float Dt = 0.02f;  // one physics step per frame

    // Runs `steps` physics steps (one per frame).
    void Steps(int steps) { Step(steps, Dt); }
    Engine::PhysicsWorld& World() { return Rt().GetSystem<Engine::PhysicsWorld>(); }

    // A static 40 x 1 x 40 floor whose top is at y = 0.
    Engine::GameObject* Floor() {
        auto* g = Make("Floor");
        g->transform()->SetPosition({0, -0.5f, 0});
        g->AddComponent<Engine::BoxCollider>()->SetSize({40, 1, 40});
        return g;
    }
    // A box with a body (unless `body` is false), its centre at `pos`.
    Engine::GameObject* Box(const std::string& name, const Engine::Vector3& pos,
                            const Engine::Vector3& size = Engine::Vector3(1.0f), bool body = true) {
        auto* g = Make(name);
        g->transform()->SetPosition(pos);
        if (body) g->AddComponent<Engine::Rigidbody>();
        g->AddComponent<Engine::BoxCollider>()->SetSize(size);
        return g;
    }
    Engine::GameObject* Sphere(const std::string& name, const Engine::Vector3& pos, float radius, bool body, bool trigger) {
        auto* g = Make(name);
        g->transform()->SetPosition(pos);
        if (body) g->AddComponent<Engine::Rigidbody>();
        auto* s = g->AddComponent<Engine::SphereCollider>();
        s->SetRadius(radius);
        s->SetTrigger(trigger);
        return g;
    }
    TriggerRecorder* Record(Engine::GameObject* g, const std::string& tag) {
        auto* r = g->AddComponent<TriggerRecorder>();
        r->journal = &journal;
        r->tag = tag;
        return r;
    }
    Engine::Rigidbody* Body(Engine::GameObject* g) { return g->GetComponent<Engine::Rigidbody>(); }

    Journal journal;
};

}  // namespace Slurp::Test
