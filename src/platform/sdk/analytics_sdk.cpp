/*
 * Writes analytics events to a local log file, one JSON object per line, and simulates the
 * start-up dependency check with a delayed callback. Both LogEvent forms go through Append, which
 * numbers and writes each event under one lock and throws when the write fails. The check runs on
 * a single thread that is joined before another starts and before the object goes. CustomEvent is
 * separate and only writes to the program's log.
 */
#include "platform/sdk/analytics_sdk.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include <chrono>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <system_error>

#include <nlohmann/json.hpp>

#include "platform/core/log.h"

namespace bivo {

std::string AnalyticsDependencyStatusName(AnalyticsDependencyStatus status) {
    switch (status) {
        case AnalyticsDependencyStatus::AVAILABLE:
            return "Available";
        case AnalyticsDependencyStatus::UNAVAILABLE_MISSING:
            return "UnavailableMissing";
        case AnalyticsDependencyStatus::UNAVAILABLE_OTHER:
            return "UnavailableOther";
    }
    // Reached only by a value outside the listed enumerators, such as one cast from an integer.
    return "Unknown";
}

AnalyticsSdk::AnalyticsSdk(std::filesystem::path folder, Options options)
    : folder_(std::move(folder)), options_(options) {}

AnalyticsSdk::~AnalyticsSdk() {
    // Blocks until a running check has finished, its callback included; destroying a thread that
    // is still joinable would end the program.
    WaitForCheck();
}

void AnalyticsSdk::CheckAndFixDependenciesAsync(DependencyCallback onDone) {
    if (options_.failToStartCheck) {
        throw std::runtime_error("analytics dependency check could not start");
    }
    WaitForCheck();  // one check at a time
    const double delay = options_.checkDelaySeconds;
    const AnalyticsDependencyStatus result = options_.checkResult;
    // Shared, because the callback is needed in two places: if the thread cannot be created its
    // lambda is lost, and the catch block still has to call it.
    auto done = std::make_shared<DependencyCallback>(std::move(onDone));
    try {
        checkThread_ = std::thread([delay, result, done] {
            std::this_thread::sleep_for(std::chrono::duration<double>(delay));
            if (*done) {
                (*done)(result);
            }
        });
    } catch (const std::system_error&) {
        // A platform without threads (a web page) answers at once, without the delay: the
        // callback hands its answer to the main thread's mailbox either way.
        if (*done) {
            (*done)(result);
        }
    }
}

void AnalyticsSdk::WaitForCheck() {
    if (checkThread_.joinable()) {
        checkThread_.join();
    }
}

void AnalyticsSdk::LogEvent(const std::string& name) {
    Append(name, std::nullopt);
}

void AnalyticsSdk::LogEvent(const std::string& name, const std::string& paramName, Param value) {
    Append(name, std::make_pair(paramName, std::move(value)));
}

void AnalyticsSdk::Append(const std::string& name,
                          const std::optional<std::pair<std::string, Param>>& param) {
    if (options_.failToLogEvents) {
        throw std::runtime_error("analytics event rejected: " + name);
    }
    nlohmann::json line;
    line["event"] = name;
    line["params"] = nlohmann::json::object();
    if (param) {
        // The value is stored with the type it holds, so a number stays a number in the file
        // instead of becoming text.
        std::visit([&](const auto& v) { line["params"][param->first] = v; }, param->second);
    }
    std::lock_guard<std::mutex> lock(fileMutex_);
    // Numbered under the same lock as the write, so lines from several threads stand in the file
    // in the order of their numbers.
    line["seq"] = ++sequence_;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);  // a failure shows as the write's below
    // Appended without following a link: a link planted in the data folder leads nowhere.
    const std::string text = line.dump() + '\n';
    const int fd =
        ::open(LogFilePath().c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    bool written = fd >= 0;
    std::size_t done = 0;
    // A write may take only part of the text, so the loop goes on from done. An interrupted call
    // is retried; any other error, or a write of 0 bytes, ends it as failed.
    while (written && done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) {
            continue;
        }
        written = n > 0;
        done += written ? static_cast<std::size_t>(n) : 0;
    }
    // An error can surface only at close, so that counts as a failed write too.
    if (fd >= 0 && ::close(fd) != 0) {
        written = false;
    }
    if (!written) {
        throw std::runtime_error("cannot write " + LogFilePath().string());
    }
}

void PlatformAnalytics::CustomEvent(const std::string& name,
                                    const std::map<std::string, std::string>& data) {
    if (data.empty()) {
        Log::Info("Analytics: " + name);
        return;
    }
    // The map becomes a JSON object after the name: level set to 3 is logged as {"level":"3"}.
    Log::Info("Analytics: " + name + " " + nlohmann::json(data).dump());
}

}  // namespace bivo
