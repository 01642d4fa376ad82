/*
 * Formats log lines and sends them to one process-wide sink, or to stderr when none is set. Info,
 * Warning, Error and Dev all end in Write, which escapes control bytes and then outputs under a
 * mutex. Escape is stricter and separate: callers apply it to outside text before putting it in a
 * line.
 */
#include "platform/core/log.h"

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace bivo {
namespace {

// A function-local static is built on first use, so logging also works during static
// initialisation elsewhere.
std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

bool DefaultDevelopmentFlag() {
    const char* env = std::getenv("BIVO_DEV_BUILD");
    // When set, the variable overrides the build type: "1" turns the flag on, and other values,
    // even an empty one, turn it off.
    if (env != nullptr) {
        return std::strcmp(env, "1") == 0;
    }
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

std::atomic<bool>& DevelopmentFlag() {
    static std::atomic<bool> flag{DefaultDevelopmentFlag()};
    return flag;
}

const char* LevelTag(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
        case LogLevel::Dev:
            return "dev";
    }
    return "info";
}

constexpr char HEX[] = "0123456789abcdef";

void AppendHexEscape(std::string& out, unsigned char c) {
    out += "\\x";
    // The high half comes first: 0x1b gives 1, then 11, which is 'b', so "\x1b".
    out += HEX[c >> 4];
    out += HEX[c & 0xf];
}

// The line with its control bytes escaped (nothing else changes).
std::string OneLine(const std::string& line) {
    std::string out;
    out.reserve(line.size());
    for (const char ch : line) {
        // Where char is signed, UTF-8 bytes would be negative and pass the < 0x20 test without
        // this cast.
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            AppendHexEscape(out, c);
        } else {
            out += ch;
        }
    }
    return out;
}

bool IsOneLine(const std::string& line) {
    for (const char ch : line) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x20 || c == 0x7f) {
            return false;
        }
    }
    return true;
}

}  // namespace

std::string Log::Escape(std::string_view text) {
    std::string out;
    // The limit counts input bytes, not output: 120 control bytes become 480 characters.
    const std::size_t shown = std::min(text.size(), MAX_QUOTED_BYTES);
    out.reserve(shown + 16);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c == '\\') {
            out += "\\\\";
        } else if (c < 0x20 || c > 0x7e) {
            AppendHexEscape(out, c);
        } else {
            out += static_cast<char>(c);
        }
    }
    if (shown < text.size()) {
        out += "... (" + std::to_string(text.size()) + " bytes)";
    }
    return out;
}

void Log::Dev(const std::string& line) {
    if (IsDevelopmentBuild()) {
        Write(LogLevel::Dev, line);
    }
}

void Log::Write(LogLevel level, const std::string& rawLine) {
    const std::string line = IsOneLine(rawLine) ? rawLine : OneLine(rawLine);
    // Held while the sink runs, so lines from several threads don't interleave; a sink must not
    // log or call SetSink, as the mutex is not recursive.
    std::lock_guard<std::mutex> lock(SinkMutex());
    if (CurrentSink()) {
        CurrentSink()(level, line);
        return;
    }
    std::fprintf(stderr, "[%s] %s\n", LevelTag(level), line.c_str());
}

Log::Sink Log::SetSink(Sink sink) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    Sink previous = std::move(CurrentSink());
    CurrentSink() = std::move(sink);
    return previous;
}

void Log::SetDevelopmentBuild(bool on) {
    DevelopmentFlag() = on;
}

bool Log::IsDevelopmentBuild() {
    return DevelopmentFlag();
}

}  // namespace bivo
