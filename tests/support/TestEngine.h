#pragma once
// A tiny test context: a fresh engine, a log capture, and helpers to step frames.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"

namespace Slurp::Test {

// Records every log line while alive.
class LogCapture {
public:
    struct Line {
        Engine::LogLevel level;
        std::string text;
    };
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<Line>& Lines() const { return _lines; }
    bool Contains(const std::string& text) const;
    bool Contains(Engine::LogLevel level, const std::string& text) const;
    size_t Count(Engine::LogLevel level) const;
    void Clear() { _lines.clear(); }
    std::string Dump() const;

private:
    int _sink;
    std::vector<Line> _lines;
};

// Base fixture: an engine for the test, quiet console, captured log.
class EngineTest : public ::testing::Test {
public:
    EngineTest();
    ~EngineTest() override;
    // The engine shuts down here, while the derived fixture's members still exist (components'
    // OnDisable/OnDestroy may still use them).
    void TearDown() override;

    Engine::Runtime& Rt() { return *_runtime; }
    void Step(int frames = 1, float frameSeconds = 1.0f / 60.0f) { _runtime->StepFrames(frames, frameSeconds); }
    Engine::GameObject* Make(const std::string& name = "GameObject", Engine::Transform* parent = nullptr);
    // Shuts the engine down and starts a fresh one (same settings, same data folder): what a
    // player sees after the app was killed and opened again. Process-wide state of the game
    // (buses, registry) is the caller's to clear in between.
    void RestartEngine();
    // The same with other engine settings (a spread scene build, say).
    void RestartEngine(const Engine::RuntimeSettings& settings);

    LogCapture log;
    static Engine::RuntimeSettings DefaultSettings();

private:
    std::unique_ptr<Engine::Runtime> _runtime;
};

}  // namespace Slurp::Test
