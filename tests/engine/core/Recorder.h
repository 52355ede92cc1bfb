#pragma once
// A component that writes every engine callback it receives into a shared journal, so tests
// can compare the order of callbacks with an expected list.
#include <functional>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace Slurp::Test {

struct Journal {
    std::vector<std::string> lines;
    void Add(const std::string& s) { lines.push_back(s); }
    // Lines that start with `prefix` (e.g. only one object's), in order.
    std::vector<std::string> Of(const std::string& prefix) const {
        std::vector<std::string> out;
        for (auto& l : lines)
            if (l.rfind(prefix, 0) == 0) out.push_back(l);
        return out;
    }
    void Clear() { lines.clear(); }
};

class Recorder : public Engine::Behaviour {
public:
    Journal* journal = nullptr;
    std::string tag;  // defaults to the object's name
    std::function<void(Recorder&)> onUpdate;
    std::function<void(Recorder&)> onAwake;
    std::function<void(Recorder&)> onStart;

    void Awake() override {
        Add("Awake");
        if (onAwake) onAwake(*this);
    }
    void OnEnable() override { Add("OnEnable"); }
    void Start() override {
        Add("Start");
        if (onStart) onStart(*this);
    }
    void FixedUpdate() override { Add("FixedUpdate"); }
    void Update() override {
        Add("Update");
        if (onUpdate) onUpdate(*this);
    }
    void LateUpdate() override { Add("LateUpdate"); }
    void OnDisable() override { Add("OnDisable"); }
    void OnDestroy() override { Add("OnDestroy"); }

private:
    void Add(const char* what) {
        if (journal) journal->Add((tag.empty() ? gameObject()->Name() : tag) + "." + what);
    }
};

// Runs first among components woken together.
class EarlyRecorder : public Recorder {
public:
    static constexpr int ExecutionOrder = -100;
};

}  // namespace Slurp::Test
