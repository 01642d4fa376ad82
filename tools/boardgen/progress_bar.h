#pragma once

#include <mutex>
#include <ostream>
#include <string>

#include "solver/board_gen_run.h"

namespace bivo {

// The progress line of a generation run on the error stream: boards done, attempts, time spent
// and an estimate of the time left. On a terminal it is redrawn in place; otherwise a plain line
// is written every 30 seconds. Log lines printed meanwhile go through Print, which clears the bar
// first so that the two never mix.
class BivoProgressBar {
public:
    BivoProgressBar(std::ostream& err, bool terminal, bool enabled);

    void Update(const BivoBoardGenProgress& progress, double elapsedSeconds);
    // Ends the bar with its last state on a line of its own; later log lines stand alone.
    void Finish();
    // Writes one line to the given stream, out of the bar's way.
    void Print(std::ostream& stream, const std::string& line);

    // "1:02:03" or "2:03".
    static std::string FormatDuration(double seconds);
    static std::string BuildText(const BivoBoardGenProgress& progress, double elapsedSeconds,
                                 int barWidth);

private:
    void ClearLocked();

    std::ostream& err_;
    const bool terminal_;
    const bool enabled_;
    std::mutex mutex_;
    std::string lastText_;
    bool drawn_ = false;
    bool finished_ = false;
    double lastPlainLine_ = 0.0;
};

}  // namespace bivo
