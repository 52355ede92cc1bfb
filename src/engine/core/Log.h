#pragma once
// The engine's log: info, warning and error lines delivered to pluggable sinks.
// The console sink is installed by default; tests add a capturing sink and assert exact lines.
#include <functional>
#include <string>
#include <string_view>

namespace Engine {

enum class LogLevel { Info, Warning, Error };

class Log {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    static void Info(std::string_view message);
    static void Warning(std::string_view message);
    static void Error(std::string_view message);
    static void Write(LogLevel level, std::string_view message);

    // Returns an id for RemoveSink. Sinks run on the calling thread, in the order added.
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
    // The console sink prints to stderr; tests and the headless bot may switch it off.
    static void SetConsoleEnabled(bool enabled);
    static bool ConsoleEnabled();
};

const char* ToString(LogLevel level);

}  // namespace Engine
