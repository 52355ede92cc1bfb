/*
 * Turns each Progression or Design call into an AnalyticsEvent and hands it to the backend kept by
 * the current Runtime. Dispatch fetches AnalyticsState, whose Backend() makes a FileAnalytics when
 * none is set. FileAnalytics builds one JSON line, moves a full file aside, then appends through
 * AtomicFile. Failures never reach the caller; they end in the log.
 */
#include "engine/services/Analytics.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <ctime>
#include <filesystem>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/System.h"
#include "engine/storage/AtomicFile.h"
#include "engine/storage/DataFolder.h"

namespace Engine {

namespace {
class AnalyticsState final : public System {
public:
    std::unique_ptr<AnalyticsBackend> backend;
    AnalyticsBackend& Backend() {
        // Made on first use. SetBackend(nullptr) empties the pointer, so the next event gets a
        // fresh FileAnalytics that may report a failure again.
        if (!backend) backend = std::make_unique<FileAnalytics>();
        return *backend;
    }
};

// With no current Runtime the event is dropped silently.
void Dispatch(const AnalyticsEvent& e) {
    if (Runtime* rt = Runtime::Current()) rt->GetSystem<AnalyticsState>().Backend().Send(e);
}

std::string UtcNow() {
    auto now = std::chrono::system_clock::now();
    std::time_t t = std::chrono::system_clock::to_time_t(now);
    // strftime has no field below the second, so the milliseconds come from the same `now`: a
    // remainder of 7 prints as ".007Z".
    auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&t, &utc);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%dT%H:%M:%S", &utc);
    char out[48];
    std::snprintf(out, sizeof out, "%s.%03dZ", buf, static_cast<int>(ms));
    return out;
}
}  // namespace

const char* ToString(ProgressionStatus status) {
    switch (status) {
        case ProgressionStatus::Start: return "start";
        case ProgressionStatus::Complete: return "complete";
        case ProgressionStatus::Fail: return "fail";
    }
    return "?";
}

std::string FileAnalytics::ToJsonLine(const AnalyticsEvent& e) {
    // ordered_json keeps insertion order, so keys appear in the line as they are set here.
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["time"] = UtcNow();
    if (e.kind == AnalyticsEvent::Kind::Progression) {
        line["kind"] = "progression";
        line["status"] = ToString(e.status);
        line["name"] = e.name;
    } else {
        line["kind"] = "design";
        line["name"] = e.name;
        nlohmann::ordered_json fields = nlohmann::ordered_json::object();
        // visit keeps each value's type: 3 stays an integer, true a JSON boolean. A repeated key
        // keeps its first place but takes the last value.
        for (const auto& [key, value] : e.fields) std::visit([&, k = key](const auto& v) { fields[k] = v; }, value);
        line["fields"] = fields;
    }
    // Invalid UTF-8 in a name must not stop the event: replace it.
    return line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void FileAnalytics::Send(const AnalyticsEvent& event) {
    std::string path = _path.empty() ? DataFolder::File("analytics.jsonl") : _path;
    std::string text = ToJsonLine(event) + "\n";
    // One append of the whole line: lines of events never interleave or tear.
    std::string error = "cannot append: there is no data folder";
    if (!path.empty()) {
        // Only a plain file is measured and moved (a link is refused by the append below).
        std::error_code ec;
        auto st = std::filesystem::symlink_status(path, ec);
        if (!ec && std::filesystem::is_regular_file(st)) {
            auto size = std::filesystem::file_size(path, ec);
            // With a cap of 1000, a file of 950 bytes and a line of 60 is moved (1010), a line of
            // 50 is not (1000). An empty file stays, even if the line alone exceeds the cap.
            if (!ec && size > 0 && size + text.size() > _maxBytes) {
                std::filesystem::rename(path, path + ".1", ec);
                if (ec) Log::Warning("Analytics: cannot move \"" + path + "\" aside at its size cap: " + ec.message());
            }
        }
    }
    // An empty path skips Append, so `error` keeps its initial text for the warning.
    bool ok = !path.empty() && AtomicFile::Append(path, text, &error);
    if (!ok && !_reportedFailure) {
        _reportedFailure = true;  // once: analytics must not flood the log
        Log::Warning("Analytics: " + error + "; events are dropped.");
    }
}

void Analytics::Progression(ProgressionStatus status, const std::string& name) {
    AnalyticsEvent e;
    e.kind = AnalyticsEvent::Kind::Progression;
    e.status = status;
    e.name = name;
    Dispatch(e);
}

void Analytics::Design(const std::string& name, AnalyticsFields fields) {
    AnalyticsEvent e;
    e.kind = AnalyticsEvent::Kind::Design;
    e.name = name;
    e.fields = std::move(fields);
    Dispatch(e);
}

// The former backend is destroyed here, which ends references to it, such as one from
// UseMemoryBackend.
void Analytics::SetBackend(std::unique_ptr<AnalyticsBackend> backend) {
    if (Runtime* rt = Runtime::Current()) rt->GetSystem<AnalyticsState>().backend = std::move(backend);
}

MemoryAnalytics& Analytics::UseMemoryBackend() {
    auto memory = std::make_unique<MemoryAnalytics>();
    // Taken before the move, which leaves `memory` null; the object itself stays where it is.
    MemoryAnalytics& ref = *memory;
    SetBackend(std::move(memory));
    return ref;
}

}  // namespace Engine
