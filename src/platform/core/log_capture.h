/*
 * Installs itself as the log sink on construction and puts the previous sink back on destruction.
 * Meanwhile lines are stored in order, without their level, and don't reach the previous sink or
 * stderr. Nested captures must end in reverse order.
 */
#pragma once

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/log.h"

namespace bivo {

// Collects every log line while it lives; tests use it to check exact diagnostic lines.
class LogCapture {
public:
    LogCapture() {
        previous_ =
            Log::SetSink([this](LogLevel, const std::string& line) { lines_.push_back(line); });
    }
    ~LogCapture() { Log::SetSink(std::move(previous_)); }
    // The sink holds this object's address, so the object must stay in place.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<std::string>& Lines() const { return lines_; }
    bool Contains(const std::string& line) const {
        // Matches a whole line after Write's escaping, with no level tag.
        return std::find(lines_.begin(), lines_.end(), line) != lines_.end();
    }
    bool ContainsSubstring(const std::string& part) const {
        return std::any_of(lines_.begin(), lines_.end(),
                           [&](const std::string& l) { return l.find(part) != std::string::npos; });
    }
    void Clear() { lines_.clear(); }

private:
    std::vector<std::string> lines_;
    Log::Sink previous_;
};

}  // namespace bivo
