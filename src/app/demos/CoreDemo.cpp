// `slurp --demo core`: the object model at work without any window: a ring of objects that
// orbit, a spawner that drops a new one every half second and retires the oldest, and a
// routine that reports once per second.
#include <deque>
#include <string>

#include "app/Demos.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"

namespace {

using namespace Engine;

class Orbiter : public Behaviour {
public:
    float radius = 3;
    float degreesPerSecond = 45;
    float angle = 0;
    void Update() override {
        angle += degreesPerSecond * Time::DeltaTime();
        transform()->SetLocalPosition({radius * std::cos(angle * Mathf::Deg2Rad), 0, radius * std::sin(angle * Mathf::Deg2Rad)});
    }
};

class Spawner : public Behaviour {
public:
    Ref<GameObject> prototype;
    std::deque<Ref<GameObject>> alive;
    int spawned = 0;

    void Start() override {
        StartCoroutine(Spawn());
        StartCoroutine(Report());
    }
    Routine Spawn() {
        while (true) {
            co_await WaitForSeconds(0.5f);
            GameObject* g = Instantiate(prototype.Get(), transform());
            g->SetActive(true);
            g->GetComponent<Orbiter>()->angle = static_cast<float>(spawned++) * 30.0f;
            alive.push_back(g);
            if (alive.size() > 8) {
                Object::Destroy(alive.front().Get());
                alive.pop_front();
            }
        }
    }
    Routine Report() {
        while (true) {
            co_await WaitForSeconds(1.0f);
            Log::Info("core demo: t=" + std::to_string(static_cast<int>(Time::TimeSinceStart())) + " s, " +
                      std::to_string(alive.size()) + " orbiters alive, " + std::to_string(spawned) + " spawned");
        }
    }
};

void Build() {
    GameObject* proto = GameObject::Create("Orbiter", Runtime::Current()->Scenes().TemplateScene());
    proto->AddComponent<Orbiter>();
    GameObject* spawner = GameObject::Create("Spawner");
    spawner->AddComponent<Spawner>()->prototype = proto;
}

}  // namespace

SLURP_DEMO("core", "objects, routines and delayed destruction, headless", Build);
