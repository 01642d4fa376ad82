#pragma once

#include <functional>
#include <string>

#include <fmt/format.h>

namespace bivo {

enum class LogLevel { Info, Warning, Error, Dev };

// The one logger of the game. Lines go to stderr (or to an installed sink, which tests use to
// read exact log lines). Development lines are written only while the development flag is on.
class Log {
public:
    using Sink = std::function<void(LogLevel, const std::string&)>;

    static void Info(const std::string& line) { Write(LogLevel::Info, line); }
    static void Warning(const std::string& line) { Write(LogLevel::Warning, line); }
    static void Error(const std::string& line) { Write(LogLevel::Error, line); }
    // A development-build line: dropped unless the development flag is on.
    static void Dev(const std::string& line);

    static void Write(LogLevel level, const std::string& line);

    // Replaces the output; an empty sink restores stderr. Returns the previous sink.
    static Sink SetSink(Sink sink);

    static void SetDevelopmentBuild(bool on);
    static bool IsDevelopmentBuild();
};

}  // namespace bivo
