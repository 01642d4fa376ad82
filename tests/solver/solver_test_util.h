#pragma once

#include <string>

#include "solver/solver_match.h"

namespace bivo {

// One column of the solver grid in the characters of GetBoardChar, top to bottom.
inline std::string ColumnText(const BivoSolverMatch& match, std::int32_t col) {
    std::string text;
    for (std::int32_t l = 0; l < match.numLines; ++l) {
        text.push_back(match.GetBoardChar(l, col));
    }
    return text;
}

}  // namespace bivo
