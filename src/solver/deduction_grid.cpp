/*
 * Reads tents and line figures off the solver's match for the deduction rules, without changing
 * it. Neighbour lookups use bounds-checked tests, so they may step past the board's edge. Rows and
 * columns share one walk, with the axis turning a position into a square.
 */
#include "solver/deduction_rules.h"

namespace bivo {

std::vector<SquarePos> BivoDeductionGrid::TentsAround(std::int32_t line, std::int32_t col) const {
    std::vector<SquarePos> tents;
    for (std::int32_t l = line - 1; l <= line + 1; ++l) {
        for (std::int32_t c = col - 1; c <= col + 1; ++c) {
            if ((l != line || c != col) && IsTent(l, c)) {
                tents.emplace_back(l, c);
            }
        }
    }
    return tents;
}

std::optional<SquarePos> BivoDeductionGrid::TentOfTree(std::int32_t line, std::int32_t col) const {
    if (!IsTree(line, col)) {
        return std::nullopt;
    }
    // A tent's tentIndex holds the index of its tree, so a neighbouring tent that belongs to
    // another tree, or to none yet, is passed over.
    const std::int32_t tree = match_.GetSquare(line, col).treeIndex;
    for (const SquarePos next : {SquarePos(line - 1, col), SquarePos(line, col + 1),
                                 SquarePos(line + 1, col), SquarePos(line, col - 1)}) {
        if (IsTent(next.line, next.col) &&
            match_.GetSquare(next.line, next.col).tentIndex == tree) {
            return next;
        }
    }
    return std::nullopt;
}

BivoDeductionLineCount BivoDeductionGrid::CountLine(BivoSolverAxis axis, std::int32_t index,
                                                    std::optional<std::int32_t> avoidAround) const {
    BivoDeductionLineCount count;
    count.isLine = axis == BivoSolverAxis::HORIZ;
    count.index = index;
    count.tentsNeeded =
        (axis == BivoSolverAxis::HORIZ ? match_.headersHoriz
                                       : match_.headersVert)[static_cast<std::size_t>(index)];
    count.tentsPlaced = count.tentsNeeded - match_.GetNumberOfMissingTents(axis, index);
    // A run of n free squares holds at most (n - 1) / 2 + 1 tents, as tents may not touch.
    std::int32_t runLength = 0;
    // Closes the current run: length 5 adds room for 3, length 4 for 2, and length 0 adds nothing.
    const auto endRun = [&] {
        if (runLength > 0) {
            ++count.freeRuns;
            count.room += (runLength - 1) / 2 + 1;
        }
        runLength = 0;
    };
    for (std::int32_t i = 0; i < LengthOf(axis); ++i) {
        const SquarePos square = Along(axis, index, i);
        const bool avoided =
            avoidAround.has_value() && i >= *avoidAround - 1 && i <= *avoidAround + 1;
        // An avoided square breaks a run just as a decided one does. With six free squares and
        // avoidAround 2, squares 1 to 3 drop out, leaving runs of 1 and 2 with room for 2 tents
        // instead of 3.
        if (IsUnknown(square.line, square.col) && !avoided) {
            ++runLength;
        } else {
            endRun();
        }
    }
    // A run that reaches the end of the line has no later square to close it.
    endRun();
    return count;
}

std::vector<SquarePos> BivoDeductionGrid::TentsOfLine(BivoSolverAxis axis,
                                                      std::int32_t index) const {
    std::vector<SquarePos> tents;
    for (std::int32_t i = 0; i < LengthOf(axis); ++i) {
        const SquarePos square = Along(axis, index, i);
        if (IsTent(square.line, square.col)) {
            tents.push_back(square);
        }
    }
    return tents;
}

}  // namespace bivo
