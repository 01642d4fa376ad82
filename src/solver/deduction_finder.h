#pragma once

#include <optional>

#include "model/grid.h"
#include "model/types.h"
#include "solver/deduction.h"

namespace bivo {

class BivoStaticBoardRaw;

// The next step of reasoning from a player's marking: the same rules the solver uses, one local
// instance at a time, so that a player can follow it. The board's arrays must be parsed; the
// marking is the player's (lines x cols, tree squares UNKNOWN). Links drawn by the player are not
// read: which tree owns which tent is worked out again from the tents themselves.
class BivoDeductionFinder {
public:
    // The step to show: a wrong mark comes first, named by its row (WRONG_MARK_ROW), or with
    // showWrongSquare by the square itself, to be taken back (WRONG_MARK_SQUARE); otherwise the
    // next deduction. None when nothing is left to decide or the rules find nothing.
    static std::optional<BivoDeductionData> BuildNextStep(const BivoStaticBoardRaw& board,
                                                          const BivoGrid<BivoSquareState>& marking,
                                                          bool showWrongSquare);

    // The first mark, row by row, that disagrees with the stored answer: grass on an answer tent
    // or a tent where the answer has none. None when all agree or the board carries no answer.
    static std::optional<SquarePos> FindFirstWrongMark(const BivoStaticBoardRaw& board,
                                                       const BivoGrid<BivoSquareState>& marking);

    // The next deduction alone; it never reads the stored answer. Sound when the marking agrees
    // with a solution of the board (BuildNextStep makes sure of that first).
    static std::optional<BivoDeductionData> FindNextDeduction(
        const BivoStaticBoardRaw& board, const BivoGrid<BivoSquareState>& marking);
};

}  // namespace bivo
