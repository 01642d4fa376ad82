/*
 * Formats and draws a progress line that shares the screen with log output. Update, Finish and
 * Print take the same mutex, so their output can't interleave. The last text drawn is kept, which
 * lets Print erase the bar, write its line and draw the bar again without new figures. After
 * Finish, updates are ignored and printed lines no longer bring the bar back.
 */
#include "progress_bar.h"

#include <fmt/format.h>
#include <cmath>

namespace bivo {

BivoProgressBar::BivoProgressBar(std::ostream& err, bool terminal, bool enabled)
    : err_(err), terminal_(terminal), enabled_(enabled) {}

// Rounds to whole seconds first, so 59.6 gives "1:00". Negative input counts as 0.
std::string BivoProgressBar::FormatDuration(double seconds) {
    const auto total = static_cast<long long>(std::llround(std::max(0.0, seconds)));
    const long long hours = total / 3600;
    const long long minutes = total / 60 % 60;
    const long long secs = total % 60;
    if (hours > 0) {
        return fmt::format("{}:{:02}:{:02}", hours, minutes, secs);
    }
    return fmt::format("{}:{:02}", minutes, secs);
}

// The time left assumes the average pace so far: 25 of 100 boards in 50 seconds is 2 seconds each,
// so 75 more give "2:30", and a width of 20 shows 5 marks. With nothing done yet the estimate is
// dashes; a total of 0 counts as complete. A width of 0 drops the bar. boardsDone must not exceed
// boardsTotal, or the number of dots would turn negative.
std::string BivoProgressBar::BuildText(const BivoBoardGenProgress& progress, double elapsedSeconds,
                                       int barWidth) {
    const double fraction = progress.boardsTotal > 0 ? static_cast<double>(progress.boardsDone) /
                                                           static_cast<double>(progress.boardsTotal)
                                                     : 1.0;
    std::string bar;
    if (barWidth > 0) {
        const int filled = static_cast<int>(fraction * barWidth);
        bar.reserve(static_cast<std::size_t>(barWidth) + 3);
        bar.push_back('[');
        bar.append(static_cast<std::size_t>(filled), '#');
        bar.append(static_cast<std::size_t>(barWidth - filled), '.');
        bar.append("] ");
    }
    std::string left = "--:--";
    if (progress.boardsDone >= progress.boardsTotal) {
        left = FormatDuration(0);
    } else if (progress.boardsDone > 0) {
        const double perBoard = elapsedSeconds / static_cast<double>(progress.boardsDone);
        left = FormatDuration(perBoard *
                              static_cast<double>(progress.boardsTotal - progress.boardsDone));
    }
    return fmt::format("{}{}/{} boards | {} attempts | {} elapsed | ~{} left", bar,
                       progress.boardsDone, progress.boardsTotal, progress.attempts,
                       FormatDuration(elapsedSeconds), left);
}

void BivoProgressBar::Update(const BivoBoardGenProgress& progress, double elapsedSeconds) {
    if (!enabled_) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (finished_) {
        return;
    }
    if (terminal_) {
        lastText_ = BuildText(progress, elapsedSeconds, 20);
        // The carriage return goes back to the line start, and the escape code erases what a
        // longer earlier text left behind.
        err_ << '\r' << lastText_ << "\x1b[K" << std::flush;
        // lastPlainLine_ starts at 0, so the first plain line comes after 30 seconds.
        drawn_ = true;
    } else if (elapsedSeconds - lastPlainLine_ >= 30.0) {
        lastPlainLine_ = elapsedSeconds;
        lastText_ = BuildText(progress, elapsedSeconds, 0);
        err_ << "Progress: " << lastText_ << '\n' << std::flush;
    }
}

void BivoProgressBar::Finish() {
    if (!enabled_) {
        return;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    finished_ = true;
    if (terminal_ && drawn_) {
        err_ << '\n' << std::flush;
        drawn_ = false;
    }
}

// The caller must hold mutex_, which can't be locked twice by one thread.
void BivoProgressBar::ClearLocked() {
    if (terminal_ && drawn_) {
        err_ << "\r\x1b[K" << std::flush;
        drawn_ = false;
    }
}

void BivoProgressBar::Print(std::ostream& stream, const std::string& line) {
    std::lock_guard<std::mutex> lock(mutex_);
    ClearLocked();
    stream << line << '\n' << std::flush;
    // A disabled bar still passes log lines on; only the redraw is skipped.
    if (terminal_ && enabled_ && !finished_ && !lastText_.empty()) {
        err_ << lastText_ << "\x1b[K" << std::flush;
        drawn_ = true;
    }
}

}  // namespace bivo
