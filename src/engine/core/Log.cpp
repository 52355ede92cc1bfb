/*
 * Sends each log line to stderr, if the console is on, and then to the registered sinks. One mutex
 * guards the sink list, the id counter and the console flag, and Write holds it only while taking
 * a snapshot of what it needs.
 */
#include "engine/core/Log.h"

#include <cstdio>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/core/Immortal.h"

namespace Engine {
namespace {

struct SinkEntry {
    int id;
    Log::Sink sink;
};

struct LogState {
    std::mutex mutex;  // sinks may be added from test threads; writes come from any thread
    std::vector<SinkEntry> sinks;
    int nextId = 1;
    bool console = true;
};

// Never destroyed: anything torn down late (a service disposed at exit) may still log.
LogState& State() {
    // Initialising a function-local static is thread-safe, so the first call may come from any
    // thread.
    static Immortal<LogState> state;
    return *state;
}

}  // namespace

const char* ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

void Log::Info(std::string_view message) { Write(LogLevel::Info, message); }
void Log::Warning(std::string_view message) { Write(LogLevel::Warning, message); }
void Log::Error(std::string_view message) { Write(LogLevel::Error, message); }

void Log::Write(LogLevel level, std::string_view message) {
    auto& s = State();
    std::vector<Sink> sinks;
    bool console;
    {
        std::lock_guard lock(s.mutex);
        console = s.console;
        sinks.reserve(s.sinks.size());
        // Sinks are copied so they run unlocked: one that logs or adds or removes a sink would
        // otherwise block on the mutex its own thread holds. A sink removed meanwhile can still
        // receive this message.
        for (auto& e : s.sinks) sinks.push_back(e.sink);
    }
    if (console) {
        // The explicit precision is needed because a string_view need not end in a null character.
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level), static_cast<int>(message.size()), message.data());
    }
    for (auto& sink : sinks) sink(level, message);
}

int Log::AddSink(Sink sink) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    int id = s.nextId++;
    s.sinks.push_back({id, std::move(sink)});
    return id;
}

void Log::RemoveSink(int id) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    std::erase_if(s.sinks, [id](const SinkEntry& e) { return e.id == id; });
}

void Log::SetConsoleEnabled(bool enabled) {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    s.console = enabled;
}

bool Log::ConsoleEnabled() {
    auto& s = State();
    std::lock_guard lock(s.mutex);
    return s.console;
}

}  // namespace Engine
