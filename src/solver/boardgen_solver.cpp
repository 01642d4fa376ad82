/*
 * Decides whether BivoSolverMatch can finish a board given as a record, a text line or bare tree
 * indexes and counts. Each call builds its own match, so no solving state carries over.
 */
#include "solver/boardgen_solver.h"

#include "model/board_raw.h"
#include "solver/solver_match.h"

namespace bivo {

bool BivoBoardgenSolver::RunSolver(BivoStaticBoardRaw& boardRaw) {
    boardRaw.GetArraysOrParseIfNeeded(true);
    BivoSolverMatch match(boardRaw);
    // Both must hold: a true result from RunAllMoves alone does not count as a solved board.
    return match.RunAllMoves() && match.IsSolved();
}

bool BivoBoardgenSolver::RunSolver(std::string_view boardRawString) {
    const auto board = BivoStaticBoardRaw::BuildFromTextLine(boardRawString, true);
    return RunSolver(*board);
}

bool BivoBoardgenSolver::RunSolver(std::int32_t lines, std::int32_t cols,
                                   const std::vector<std::int32_t>& treesIndexes,
                                   const std::vector<std::int32_t>& linesTentsCount,
                                   const std::vector<std::int32_t>& colsTentsCount) {
    BivoSolverMatch match(lines, cols, treesIndexes, linesTentsCount, colsTentsCount);
    return match.RunAllMoves() && match.IsSolved();
}

}  // namespace bivo
