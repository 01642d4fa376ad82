#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace bivo {

class BivoStaticBoardRaw;

// Decides whether a board can be solved from its counts and trees by deduction alone. It never
// reads the board's stored answer. A success means every tent was deduced and the tents obey the
// rules, so the board has exactly one solution; a failure means only that deduction stops short.
class BivoBoardgenSolver {
public:
    // Parses the record's arrays (keeping its texts) and runs the solver on them.
    static bool RunSolver(BivoStaticBoardRaw& boardRaw);
    // Reads one board line and runs the solver; the errors of a broken line pass through.
    static bool RunSolver(std::string_view boardRawString);
    // The same decision from plain arrays, without a record.
    static bool RunSolver(std::int32_t lines, std::int32_t cols,
                          const std::vector<std::int32_t>& treesIndexes,
                          const std::vector<std::int32_t>& linesTentsCount,
                          const std::vector<std::int32_t>& colsTentsCount);
};

}  // namespace bivo
