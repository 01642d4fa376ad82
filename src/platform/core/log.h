#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include <fmt/format.h>

namespace bivo {

enum class LogLevel { Info, Warning, Error, Dev };

// The one logger of the game. Lines go to stderr (or to an installed sink, which tests use to
// read exact log lines). Development lines are written only while the development flag is on.
// Every line stays one line: control bytes in it (a line feed, a carriage return, an ESC of a
// text read from outside) are written as escapes ("\x0a"), so no text can forge a line of its own.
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

    // A text read from outside (a save line, a settings value, a board line, a resource) as it is
    // quoted in a log line: control bytes, bytes above 0x7e and backslashes as escapes ("\x1b",
    // "\\"), cut after MAX_QUOTED_BYTES bytes ("... (5007 bytes)").
    static constexpr std::size_t MAX_QUOTED_BYTES = 120;
    static std::string Escape(std::string_view text);

    static void SetDevelopmentBuild(bool on);
    static bool IsDevelopmentBuild();
};

}  // namespace bivo
