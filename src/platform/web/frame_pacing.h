#pragma once

namespace bivo {

// Which of the browser's animation frames run a game frame when the game's frame rate is below
// the screen's refresh rate. Each game frame has a deadline, one frame period after the one
// before it (not after the tick that ran it), so the game keeps its own rate on average at any
// refresh rate: 24 a second on a 60 Hz screen runs every second or third tick in turn. A tick a
// little before its deadline runs (animation frames jitter). After a long pause (a hidden tab, a
// slow frame) the deadlines start again from that tick: the frames missed are not run at once.
// Pure: it only reads the times it is given.
class FramePacer {
public:
    // How early a tick may come and still run the frame that is due.
    static constexpr double SLACK_MS = 2.0;

    // Whether the tick at nowMs runs a frame, for a game frame period of frameMs.
    bool ShouldRun(double nowMs, double frameMs) {
        if (nextMs_ < 0.0) {
            nextMs_ = nowMs + frameMs;
            return true;
        }
        if (nowMs < nextMs_ - SLACK_MS) {
            return false;
        }
        nextMs_ += frameMs;
        if (nextMs_ <= nowMs) {
            nextMs_ = nowMs + frameMs;
        }
        return true;
    }

private:
    double nextMs_ = -1.0;
};

}  // namespace bivo
