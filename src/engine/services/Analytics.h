#pragma once
// The analytics service: progression events (a level started or completed, by name) and
// design events (a name with ordered custom fields). The default backend appends one JSON
// line per event to "analytics.jsonl" in the data folder; tests install a MemoryAnalytics.
//
//     Analytics::Progression(ProgressionStatus::Start, "LEVEL 7");
//     Analytics::Design("Stars", {{"StarCount", 3}, {"LevelTime", 120.0}, {"Level", 7}});
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace Engine {

enum class ProgressionStatus { Start, Complete, Fail };
const char* ToString(ProgressionStatus status);

// One custom field value: integer, real, text or switch.
using AnalyticsValue = std::variant<int, double, std::string, bool>;
using AnalyticsFields = std::vector<std::pair<std::string, AnalyticsValue>>;

struct AnalyticsEvent {
    enum class Kind { Progression, Design };
    Kind kind = Kind::Design;
    ProgressionStatus status = ProgressionStatus::Start;  // progression events only
    std::string name;
    AnalyticsFields fields;  // design events only, in the order given
};

class AnalyticsBackend {
public:
    virtual ~AnalyticsBackend() = default;
    virtual void Send(const AnalyticsEvent& event) = 0;
};

// Appends {"time", "kind", "status"/"name", "fields"} lines to a file (created on demand).
// A line that would take the file past `maxBytes` first moves it to FILE.1 (replacing the one
// before), so the two together never hold much more than twice the cap.
class FileAnalytics final : public AnalyticsBackend {
public:
    static constexpr size_t DefaultMaxBytes = 1024 * 1024;
    // Empty path: "analytics.jsonl" in the data folder, looked up at each event.
    explicit FileAnalytics(std::string path = {}, size_t maxBytes = DefaultMaxBytes)
        : _path(std::move(path)), _maxBytes(maxBytes) {}
    void Send(const AnalyticsEvent& event) override;
    // The JSON line written for an event (no newline).
    static std::string ToJsonLine(const AnalyticsEvent& event);

private:
    std::string _path;
    size_t _maxBytes;
    bool _reportedFailure = false;
};

// Records events for tests.
class MemoryAnalytics final : public AnalyticsBackend {
public:
    void Send(const AnalyticsEvent& event) override { events.push_back(event); }
    std::vector<AnalyticsEvent> events;
};

class Analytics {
public:
    static void Progression(ProgressionStatus status, const std::string& name);
    static void Design(const std::string& name, AnalyticsFields fields = {});

    // Replaces this engine run's backend (null: the file backend again).
    static void SetBackend(std::unique_ptr<AnalyticsBackend> backend);
    // Installs a fresh memory backend and returns it (owned by the engine run).
    static MemoryAnalytics& UseMemoryBackend();
};

}  // namespace Engine
