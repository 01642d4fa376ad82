#pragma once

#include <ostream>

namespace bivo {

// The bivo-boardgen command: "generate" writes board lists, "solve" tests one board line.
// Log lines go to out, the progress bar and errors to err (the bar is drawn in place when err is
// a terminal). Returns the process exit code: 0 done, 1 failed, 2 bad command line.
int RunBoardgenCli(int argc, const char* const* argv, std::ostream& out, std::ostream& err,
                   bool errIsTerminal);

}  // namespace bivo
