#pragma once

#include <chrono>

namespace bivo {

// Real time in seconds since the app started, and the duration of the current frame.
class RealTimeClock {
public:
    virtual ~RealTimeClock() = default;
    virtual double GetRealTimeSinceStartup() const = 0;
    virtual double GetDeltaTime() const = 0;
};

// The wall clock of the running game: time since construction; the frame loop sets the delta.
class SteadyClock : public RealTimeClock {
public:
    SteadyClock() : start_(std::chrono::steady_clock::now()) {}
    double GetRealTimeSinceStartup() const override {
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
    }
    double GetDeltaTime() const override { return deltaTime_; }
    void SetDeltaTime(double seconds) { deltaTime_ = seconds; }

private:
    std::chrono::steady_clock::time_point start_;
    double deltaTime_ = 0.0;
};

// A clock that moves only when told to: the headless backend and tests step it.
class ManualClock : public RealTimeClock {
public:
    explicit ManualClock(double start = 0.0, double delta = 1.0 / 24.0)
        : now_(start), delta_(delta) {}
    double GetRealTimeSinceStartup() const override { return now_; }
    double GetDeltaTime() const override { return delta_; }
    void Set(double now) { now_ = now; }
    void Advance(double seconds) { now_ += seconds; }
    void SetDeltaTime(double seconds) { delta_ = seconds; }

private:
    double now_;
    double delta_;
};

}  // namespace bivo
