#pragma once

#include <ctime>

namespace bivo {

// The calendar clock (seconds since the epoch), for stored dates: the daily reward and the
// requests to rate the game. Injectable so that tests can move days forward or set it back.
class BivoWallClock {
public:
    virtual ~BivoWallClock() = default;
    virtual std::time_t Now() const = 0;
};

class SystemWallClock : public BivoWallClock {
public:
    std::time_t Now() const override { return std::time(nullptr); }
    static SystemWallClock& Default() {
        static SystemWallClock instance;
        return instance;
    }
};

// A calendar clock that moves only when told to.
class ManualWallClock : public BivoWallClock {
public:
    explicit ManualWallClock(std::time_t now) : now_(now) {}
    std::time_t Now() const override { return now_; }
    void Set(std::time_t now) { now_ = now; }
    void AdvanceHours(double hours) { now_ += static_cast<std::time_t>(hours * 3600.0); }

private:
    std::time_t now_;
};

}  // namespace bivo
