#pragma once
// Shared fixture of the tween tests: an engine stepped in frames of 1/16 s (exact in binary, so
// frame sums land exactly on tween ends), and a value holder that counts what the tweens do.
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/tween/Tweens.h"
#include "support/TestEngine.h"

namespace Slurp::Test {

inline constexpr float Frame = 1.0f / 16.0f;

// A component whose fields tweens write; `events` records callbacks in order.
class TweenProbe : public Engine::Behaviour {
public:
    float value = 0.0f;
    int writes = 0;
    std::vector<std::string> events;

    std::function<float()> Getter() {
        return [this] { return value; };
    }
    std::function<void(const float&)> Setter() {
        return [this](const float& v) {
            value = v;
            ++writes;
        };
    }
    // A linear float tween of this probe's value, targeting the probe, recording its callbacks.
    Engine::Tween TweenTo(float end, float seconds, const std::string& name = "t") {
        return Engine::Tweens::To(this, Getter(), Setter(), end, seconds)
            .SetEase(Engine::Ease::Linear)
            .OnStart([this, name] { events.push_back(name + ".start"); })
            .OnStepComplete([this, name] { events.push_back(name + ".step"); })
            .OnComplete([this, name] { events.push_back(name + ".complete"); })
            .OnKill([this, name] { events.push_back(name + ".kill"); });
    }
    int Count(const std::string& event) const {
        int n = 0;
        for (auto& e : events) n += e == event;
        return n;
    }
};

class TweenTest : public EngineTest {
protected:
    TweenTest() { Engine::Tweens::Init(); }
    void Frames(int n) { Step(n, Frame); }
    TweenProbe* MakeProbe(const std::string& name = "Probe") { return Make(name)->AddComponent<TweenProbe>(); }
};

}  // namespace Slurp::Test
