/*
 * Boots a headless engine for each test and records what is logged, so that a test can assert on
 * messages. The fixture's constructor starts the runtime, a restart swaps it mid-test, and the
 * destructor puts process-wide settings back for the next test.
 */
#include "support/TestEngine.h"

#include <sstream>

#include "engine/text/Strings.h"
#include "engine/tween/ReducedMotion.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"

namespace Slurp::Test {

LogCapture::LogCapture() {
    // The sink holds a raw this, so the capture must not move while registered, and the destructor
    // has to remove it.
    _sink = Engine::Log::AddSink([this](Engine::LogLevel level, std::string_view text) {
        _lines.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Engine::Log::RemoveSink(_sink); }

// Matches a case-sensitive substring within one entry; an empty text matches once anything is
// logged.
bool LogCapture::Contains(const std::string& text) const {
    for (auto& l : _lines)
        if (l.text.find(text) != std::string::npos) return true;
    return false;
}

bool LogCapture::Contains(Engine::LogLevel level, const std::string& text) const {
    for (auto& l : _lines)
        if (l.level == level && l.text.find(text) != std::string::npos) return true;
    return false;
}

size_t LogCapture::Count(Engine::LogLevel level) const {
    size_t n = 0;
    // The comparison adds 1 or 0: Warning, Error, Warning gives 2 for Warning.
    for (auto& l : _lines) n += l.level == level;
    return n;
}

std::string LogCapture::Dump() const {
    std::ostringstream out;
    for (auto& l : _lines) out << "[" << Engine::ToString(l.level) << "] " << l.text << "\n";
    return out.str();
}

Engine::RuntimeSettings EngineTest::DefaultSettings() {
    Engine::RuntimeSettings s;
    s.headless = true;
    return s;
}

EngineTest::EngineTest() {
    // Comes before the runtime is built, to keep its start-up messages off the console too.
    Engine::Log::SetConsoleEnabled(false);
    _runtime = std::make_unique<Engine::Runtime>(DefaultSettings());
}

// An override such as GlTest's may skip this; the destructor then ends the runtime, and a second
// reset does nothing.
void EngineTest::TearDown() { _runtime.reset(); }

void EngineTest::RestartEngine() { RestartEngine(DefaultSettings()); }

void EngineTest::RestartEngine(const Engine::RuntimeSettings& settings) {
    // Assignment alone would build the new runtime while the old one still lived.
    _runtime.reset();
    _runtime = std::make_unique<Engine::Runtime>(settings);
}

EngineTest::~EngineTest() {
    _runtime.reset();
    // The language and the text size are process-wide settings: every test starts in English at 100 %.
    Engine::Strings::Reset();
    Engine::Label::SetTextScale(1.0f);
    Engine::ReducedMotion::Set(false);
    Engine::Joystick::SetComfort(1.0f, 1.0f);
    Engine::Log::SetConsoleEnabled(true);
}

Engine::GameObject* EngineTest::Make(const std::string& name, Engine::Transform* parent) {
    auto* g = Engine::GameObject::Create(name);
    // Without a parent the object stays where Create put it.
    if (parent) g->transform()->SetParent(parent, false);
    return g;
}

}  // namespace Slurp::Test#include "engine/text/Strings.h"
#include "engine/tween/ReducedMotion.h"
#include "engine/ui/Joystick.h"
#include "engine/ui/Label.h"

