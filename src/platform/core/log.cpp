/*
 * Sends a log line to the installed sink or, without one, to stderr. One mutex guards both the
 * sink and the writing, so lines from several threads come out one at a time; the development flag
 * is a separate atomic that Dev reads before the lock is taken.
 */
#include "platform/core/log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace bivo {
namespace {

std::mutex& SinkMutex() {
    static std::mutex mutex;
    return mutex;
}

Log::Sink& CurrentSink() {
    static Log::Sink sink;
    return sink;
}

bool DefaultDevelopmentFlag() {
    // When the variable is set it decides alone: "1" turns development lines on, another value
    // turns them off. NDEBUG counts only when it is unset.
    const char* env = std::getenv("BIVO_DEV_BUILD");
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

}  // namespace

void Log::Dev(const std::string& line) {
    if (IsDevelopmentBuild()) {
        Write(LogLevel::Dev, line);
    }
}

void Log::Write(LogLevel level, const std::string& line) {
    std::lock_guard<std::mutex> lock(SinkMutex());
    // The sink runs under the lock, and std::mutex is not recursive, so a sink must not log or
    // call SetSink.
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

void Log::SetDevelopmentBuild(bool on) { DevelopmentFlag() = on; }

bool Log::IsDevelopmentBuild() { return DevelopmentFlag(); }

}  // namespace bivo
