#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <variant>
#include <vector>

namespace bivo {

// What the analytics SDK's start-up check found.
enum class AnalyticsDependencyStatus { AVAILABLE, UNAVAILABLE_MISSING, UNAVAILABLE_OTHER };

std::string AnalyticsDependencyStatusName(AnalyticsDependencyStatus status);

// Stand-in for the analytics SDK of the phone build: an asynchronous dependency check that
// answers on a worker thread, then events (with at most one parameter) appended as JSON lines to
// "analytics.jsonl" in the given folder. Its failures can be set, so that callers can show they
// survive them.
class AnalyticsSdk {
public:
    using Param = std::variant<std::int32_t, std::string>;
    using DependencyCallback = std::function<void(AnalyticsDependencyStatus)>;

    struct Options {
        // How long the dependency check takes, in seconds of wall time, on its worker thread.
        double checkDelaySeconds = 0.05;
        AnalyticsDependencyStatus checkResult = AnalyticsDependencyStatus::AVAILABLE;
        // Starting the check throws std::runtime_error.
        bool failToStartCheck = false;
        // Every logged event throws std::runtime_error (nothing is written).
        bool failToLogEvents = false;
    };

    static constexpr const char* LOG_FILE_NAME = "analytics.jsonl";

    AnalyticsSdk(std::filesystem::path folder, Options options);
    explicit AnalyticsSdk(std::filesystem::path folder)
        : AnalyticsSdk(std::move(folder), Options{}) {}
    ~AnalyticsSdk();  // waits for a running check
    AnalyticsSdk(const AnalyticsSdk&) = delete;
    AnalyticsSdk& operator=(const AnalyticsSdk&) = delete;

    // Starts the check; the callback runs once, on another thread, with the status.
    void CheckAndFixDependenciesAsync(DependencyCallback onDone);
    // Blocks until a started check has delivered its callback (tests, shutdown).
    void WaitForCheck();

    // Appends {"event": name, "params": {...}, "seq": n} to the log file.
    void LogEvent(const std::string& name);
    void LogEvent(const std::string& name, const std::string& paramName, Param value);

    std::filesystem::path LogFilePath() const { return folder_ / LOG_FILE_NAME; }
    void SetFailToLogEvents(bool fail) { options_.failToLogEvents = fail; }

private:
    void Append(const std::string& name, const std::optional<std::pair<std::string, Param>>& param);

    std::filesystem::path folder_;
    Options options_;
    std::mutex fileMutex_;
    std::uint64_t sequence_ = 0;
    std::thread checkThread_;
};

// The platform's own analytics service: custom events with optional text data. On this build it
// writes one log line per event ("Analytics: NAME" or "Analytics: NAME {json}").
class PlatformAnalytics {
public:
    virtual ~PlatformAnalytics() = default;
    virtual void CustomEvent(const std::string& name,
                             const std::map<std::string, std::string>& data = {});
};

}  // namespace bivo
